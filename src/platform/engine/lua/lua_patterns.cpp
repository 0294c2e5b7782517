/*
 * Replaces Lua's string.find, match, gmatch and gsub with a backtracking matcher that charges its
 * work to a callback, which can stop a script whose pattern runs too long. Each library function
 * builds a Matcher on the C stack, calls restart() before each start position it tries, and hands
 * the pattern to match(). That function and its helpers call one another: a helper handles one
 * item and then asks match() for the rest of the pattern, so a null result means going back and
 * trying another way. Captures and unpaid steps live in the Matcher, while the callback is shared
 * by the whole process. Errors leave through luaL_error, which does not return, so the code after
 * such a check relies on it having passed.
 */
#include "platform/engine/lua/lua_patterns.h"

#include <cstddef>
#include <cstring>
#include <string_view>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace engine {

namespace {

// Size of the capture array in Matcher; startCapture raises an error before it would write past
// it.
constexpr int kMostCaptures = 32;
// Each pattern item that can backtrack nests one C call; the subject's length never does.
constexpr int kDeepestNesting = 200;
// Steps are charged in lots, so that the budget is looked at now and then rather than at every character.
constexpr std::int64_t kStepsPerCharge = 1000;
// Both markers are negative, so they cannot be mistaken for the length of a closed capture, which
// is 0 or more.
constexpr std::ptrdiff_t kUnfinished = -1;
constexpr std::ptrdiff_t kPositionCapture = -2;
// A pattern with none of these characters is searched for as plain text by find.
constexpr std::string_view kSpecials = "^$*+?.([%-";

// Set by openCountedPatterns. While it is null, steps are counted but nothing is charged.
PatternStepCharge chargeSteps = nullptr;

// Plain char may be signed, which would make bytes from 0x80 up negative and break range
// comparisons: the char -23 becomes 233 here.
int byte(char c) {
    return static_cast<unsigned char>(c);
}

bool isDigit(int c) {
    return c >= '0' && c <= '9';
}

// Points into the subject and copies nothing, so it holds only while Lua keeps that string alive.
// The length is either a real length or one of the two negative markers.
struct Capture {
    const char* start;
    std::ptrdiff_t length;
};

// The state of one library call. It has nothing to destroy, so a Lua error may jump over it
// without leaking.
struct Matcher {
    lua_State* L;
    const char* subjectStart;
    const char* subjectEnd;
    const char* patternEnd;
    // Captures opened so far, closed or not. Only entries below this index of the array hold
    // values.
    int level = 0;
    int nesting = 0;
    std::int64_t steps = 0;
    Capture captures[kMostCaptures];

    Matcher(lua_State* state, const char* subject, std::size_t subjectLength, const char* pattern,
            std::size_t patternLength)
        : L(state), subjectStart(subject), subjectEnd(subject + subjectLength), patternEnd(pattern + patternLength) {}

    // Counts one unit of work and pays once a full lot has gathered. With lots of 1000, the first
    // 999 calls only count and the 1000th calls the callback, raising an error if it says the
    // budget is spent.
    void step() {
        if (++steps < kStepsPerCharge) return;
        steps = 0;
        if (chargeSteps != nullptr && !chargeSteps(L, kStepsPerCharge)) {
            luaL_error(L, "the pattern ran past the script's budget");
        }
    }
    // Charges what is left of the last lot.
    void finish() {
        if (chargeSteps != nullptr && steps > 0 && !chargeSteps(L, steps)) {
            luaL_error(L, "the pattern ran past the script's budget");
        }
        steps = 0;
    }
    // Forgets the captures of the previous attempt but keeps the steps, so that many short failed
    // attempts still add up to a charge.
    void restart() {
        level = 0;
        nesting = 0;
    }
};

// Strings handed over by Lua end with a zero byte, so reading the byte at the end of a pattern or subject is safe.

const char* classEnd(Matcher& m, const char* p) {
    // Returns the place just after the single item at `p`, where a repeat sign may stand. For
    // "[%]x]+" that is the '+', since the escaped ']' is skipped as a pair.
    switch (*p++) {
        case '%':
            if (p >= m.patternEnd) luaL_error(m.L, "malformed pattern (ends with '%%')");
            return p + 1;
        case '[':
            if (*p == '^') ++p;
            // The body runs before ']' is looked for, so a ']' that comes first is a member of the
            // set: "[]x]" holds ']' and 'x'.
            do {
                if (p >= m.patternEnd) luaL_error(m.L, "malformed pattern (missing ']')");
                if (*(p++) == '%' && p < m.patternEnd) ++p;
            } while (*p != ']');
            return p + 1;
        default:
            return p;
    }
}

// Tests a byte against the letter after '%'. Setting bit 0x20 folds capitals onto small letters,
// so both share a case and the capital is inverted at the end.
bool matchClass(int c, int kind) {
    bool result = false;
    switch (kind | 0x20) {
        case 'a':
            result = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            break;
        case 'c':
            result = c < 0x20 || c == 0x7f;
            break;
        case 'd':
            result = isDigit(c);
            break;
        case 'l':
            result = c >= 'a' && c <= 'z';
            break;
        case 'p':
            result = c > 0x20 && c < 0x7f && !(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z') && !isDigit(c);
            break;
        case 's':
            result = c == ' ' || (c >= '\t' && c <= '\r');
            break;
        case 'u':
            result = c >= 'A' && c <= 'Z';
            break;
        case 'w':
            result = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c);
            break;
        case 'x':
            result = isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
            break;
        case 'z':
            result = c == 0;
            break;
        default:
            // Not a class letter, so the character stands for itself: "%." matches only a dot.
            // Returning here skips the inversion, which would be wrong for an escaped capital such
            // as 'B'.
            return kind == c;
    }
    return (kind >= 'A' && kind <= 'Z') ? !result : result;
}

// `p` is at the '[' of the set and `last` at its ']'.
bool matchSet(int c, const char* p, const char* last) {
    // What a hit returns; a leading '^' swaps it, so that a hit means failure and running out of
    // members means success.
    bool wanted = true;
    if (*(p + 1) == '^') {
        wanted = false;
        ++p;
    }
    while (++p < last) {
        if (*p == '%') {
            ++p;
            if (matchClass(c, byte(*p))) return wanted;
        } else if (*(p + 1) == '-' && p + 2 < last) {
            // A '-' makes a range only when a member follows it before the closing bracket.
            // "[a-z]" is a range, while "[a-]" holds 'a' and '-' themselves.
            p += 2;
            if (byte(*(p - 2)) <= c && c <= byte(*p)) return wanted;
        } else if (byte(*p) == c) {
            return wanted;
        }
    }
    return !wanted;
}

// Tests one character against one item, ignoring any repeat sign. The end check comes first so
// that the zero byte after the subject is never matched, not even by "%z".
bool singleMatch(const Matcher& m, const char* s, const char* p, const char* end) {
    if (s >= m.subjectEnd) return false;
    const int c = byte(*s);
    switch (*p) {
        case '.':
            return true;
        case '%':
            return matchClass(c, byte(*(p + 1)));
        case '[':
            return matchSet(c, p, end - 1);
        default:
            return byte(*p) == c;
    }
}

const char* match(Matcher& m, const char* s, const char* p);

// Takes as many characters as the item allows, then gives them back one at a time until the rest
// of the pattern fits. With "a*ab" on "aab" it takes two, fails to find "ab" after them, gives one
// back and succeeds. Here `end` is at the repeat sign, so the rest starts at `end + 1`.
const char* maxExpand(Matcher& m, const char* s, const char* p, const char* end) {
    std::ptrdiff_t count = 0;
    while (singleMatch(m, s + count, p, end)) {
        ++count;
        m.step();
    }
    for (; count >= 0; --count) {
        if (const char* found = match(m, s + count, end + 1)) return found;
    }
    return nullptr;
}

// The opposite order: the rest of the pattern is tried first, and one more character is taken only
// after it fails.
const char* minExpand(Matcher& m, const char* s, const char* p, const char* end) {
    while (true) {
        if (const char* found = match(m, s, end + 1)) return found;
        if (!singleMatch(m, s, p, end)) return nullptr;
        ++s;
    }
}

// Opens a capture and matches the rest of the pattern inside this call, so that a failure can drop
// the capture again before the caller tries another way.
const char* startCapture(Matcher& m, const char* s, const char* p, std::ptrdiff_t what) {
    if (m.level >= kMostCaptures) luaL_error(m.L, "too many captures");
    m.captures[m.level] = {s, what};
    ++m.level;
    const char* found = match(m, s, p);
    if (found == nullptr) --m.level;
    return found;
}

// Finds the innermost capture still open, which is the one a ')' closes. Position captures carry
// another marker and are passed over.
int captureToClose(Matcher& m) {
    for (int level = m.level - 1; level >= 0; --level) {
        if (m.captures[level].length == kUnfinished) return level;
    }
    return luaL_error(m.L, "invalid pattern capture");
}

const char* endCapture(Matcher& m, const char* s, const char* p) {
    const int level = captureToClose(m);
    m.captures[level].length = s - m.captures[level].start;
    const char* found = match(m, s, p);
    // Opens the capture again, so that an earlier item can backtrack and close it elsewhere. With
    // "(a*)ab" on "aab" it first closes at length 2, fails, and then closes at length 1.
    if (found == nullptr) m.captures[level].length = kUnfinished;
    return found;
}

// Here `p` is at the two delimiters after "%b". For "()" on "(a(b))c" the depth goes 1, 2, 1, 0
// and the result points at 'c'.
const char* matchBalance(Matcher& m, const char* s, const char* p) {
    if (p + 1 >= m.patternEnd) luaL_error(m.L, "unbalanced pattern");
    if (s >= m.subjectEnd || *s != *p) return nullptr;
    const char open = *p;
    const char close = *(p + 1);
    int depth = 1;
    while (++s < m.subjectEnd) {
        m.step();
        // The closing character is tested before the opening one, so a pair of equal delimiters,
        // such as two quotes, ends at the next one instead of nesting.
        if (*s == close) {
            if (--depth == 0) return s + 1;
        } else if (*s == open) {
            ++depth;
        }
    }
    return nullptr;
}

// Matches the text of an earlier capture again. '1' is index 0, so "%0" gives -1 and is an error,
// as is a capture not yet closed.
const char* matchCapture(Matcher& m, const char* s, int digit) {
    const int index = digit - '1';
    if (index < 0 || index >= m.level || m.captures[index].length == kUnfinished) {
        luaL_error(m.L, "invalid capture index");
    }
    const std::ptrdiff_t length = m.captures[index].length;
    // A position capture has a negative length and simply fails to match. The remaining length is
    // checked before memcmp, which would otherwise read past the subject.
    if (length >= 0 && m.subjectEnd - s >= length && std::memcmp(m.captures[index].start, s, length) == 0) {
        return s + length;
    }
    return nullptr;
}

// The match of the pattern from `p` at `s`: where it ends, or null.
const char* match(Matcher& m, const char* s, const char* p) {
    // Errors abandon the whole Matcher, so only the normal exit at the bottom has to lower the
    // count again.
    if (++m.nesting > kDeepestNesting) luaL_error(m.L, "pattern too complex");
    while (s != nullptr && p != m.patternEnd) {
        m.step();
        switch (*p) {
            case '(':
                s = *(p + 1) == ')' ? startCapture(m, s, p + 2, kPositionCapture)
                                    : startCapture(m, s, p + 1, kUnfinished);
                // The nested call has already matched everything up to the end of the pattern, so
                // moving `p` there ends the loop with its result. The repeat cases below do the
                // same.
                p = m.patternEnd;
                continue;
            case ')':
                s = endCapture(m, s, p + 1);
                p = m.patternEnd;
                continue;
            case '$':
                // Only a '$' that ends the pattern is an anchor; elsewhere it falls through and is
                // matched as an ordinary character.
                if (p + 1 == m.patternEnd) {
                    if (s != m.subjectEnd) s = nullptr;
                    p = m.patternEnd;
                    continue;
                }
                break;
            case '%':
                if (*(p + 1) == 'b') {
                    s = matchBalance(m, s, p + 2);
                    // Skips "%b" and its two delimiters. When the balance failed, `s` is null and
                    // the loop ends whatever `p` is.
                    p += 4;
                    continue;
                }
                if (*(p + 1) == 'f') {
                    p += 2;
                    if (*p != '[') luaL_error(m.L, "missing '[' after '%%f' in pattern");
                    const char* end = classEnd(m, p);
                    // Both ends of the subject count as a zero byte, so a frontier can lie there.
                    // "%f[%a]" on "ab" matches at the start because zero is not a letter and 'a'
                    // is. It takes no characters.
                    const char previous = s == m.subjectStart ? '\0' : *(s - 1);
                    const char current = s < m.subjectEnd ? *s : '\0';
                    if (matchSet(byte(previous), p, end - 1) || !matchSet(byte(current), p, end - 1)) s = nullptr;
                    p = end;
                    continue;
                }
                if (isDigit(byte(*(p + 1)))) {
                    s = matchCapture(m, s, byte(*(p + 1)));
                    p += 2;
                    continue;
                }
                break;
            default:
                break;
        }
        // Everything else is a single item with an optional repeat sign. At the end of the pattern
        // `end` is at the terminating zero byte, which selects the default case.
        const char* end = classEnd(m, p);
        const bool here = singleMatch(m, s, p, end);
        switch (*end) {
            case '?':
                if (here) {
                    // Taking the character is tried first, in a nested call; if the rest then
                    // fails, the item is skipped by staying at `s`.
                    if (const char* found = match(m, s + 1, end + 1)) {
                        s = found;
                        p = m.patternEnd;
                        continue;
                    }
                }
                p = end + 1;
                continue;
            case '*':
                s = maxExpand(m, s, p, end);
                p = m.patternEnd;
                continue;
            case '+':
                // One character is required, and the others are handled as for '*'.
                s = here ? maxExpand(m, s + 1, p, end) : nullptr;
                p = m.patternEnd;
                continue;
            case '-':
                s = minExpand(m, s, p, end);
                p = m.patternEnd;
                continue;
            default:
                // An item without a repeat sign advances in this same loop, so long runs of plain
                // characters do not deepen the nesting.
                if (!here)
                    s = nullptr;
                else
                    ++s;
                p = end;
                continue;
        }
    }
    --m.nesting;
    return s;
}

// Pushes one value for capture `index`. Index 0 means the whole match from `s` to `e` when the
// pattern has no captures, so "%1" in a replacement works without any.
void pushCapture(Matcher& m, int index, const char* s, const char* e) {
    if (index >= m.level) {
        if (index != 0) luaL_error(m.L, "invalid capture index");
        lua_pushlstring(m.L, s, e - s);
        return;
    }
    const Capture& capture = m.captures[index];
    // Reached when the pattern ends with a '(' still open, as in "(a".
    if (capture.length == kUnfinished) luaL_error(m.L, "unfinished capture");
    if (capture.length == kPositionCapture) {
        // Positions are given to Lua counted from 1.
        lua_pushinteger(m.L, capture.start - m.subjectStart + 1);
    } else {
        lua_pushlstring(m.L, capture.start, capture.length);
    }
}

// The captures, or the whole match when there are none and `s` is given.
int pushCaptures(Matcher& m, const char* s, const char* e) {
    const int count = (m.level == 0 && s != nullptr) ? 1 : m.level;
    // Makes room first, since a C function is promised only a limited number of free stack slots.
    luaL_checkstack(m.L, count, "too many captures");
    for (int i = 0; i < count; ++i) pushCapture(m, i, s, e);
    return count;
}

// Turns Lua's start position into an offset from 0. For length 5, -1 becomes 4, while 0 and -10
// both become 0. It may exceed the length, which the caller has to check.
std::ptrdiff_t startOffset(lua_State* L, int index, std::size_t length) {
    lua_Integer position = luaL_optinteger(L, index, 1);
    if (position < 0) position += static_cast<lua_Integer>(length) + 1;
    return position < 1 ? 0 : static_cast<std::ptrdiff_t>(position - 1);
}

int findOrMatch(lua_State* L, bool find) {
    std::size_t subjectLength = 0;
    std::size_t patternLength = 0;
    const char* subject = luaL_checklstring(L, 1, &subjectLength);
    const char* pattern = luaL_checklstring(L, 2, &patternLength);
    const std::ptrdiff_t start = startOffset(L, 3, subjectLength);
    // A start equal to the length is allowed, since an empty match can still be found at the end.
    if (static_cast<std::size_t>(start) > subjectLength) {
        lua_pushnil(L);
        return 1;
    }
    const std::string_view patternText(pattern, patternLength);
    // Plain search, when the fourth argument asks for it or nothing in the pattern is special. It
    // does not use the Matcher and charges no steps.
    if (find && (lua_toboolean(L, 4) != 0 || patternText.find_first_of(kSpecials) == std::string_view::npos)) {
        const auto at = std::string_view(subject, subjectLength).find(patternText, start);
        if (at == std::string_view::npos) {
            lua_pushnil(L);
            return 1;
        }
        // The end is inclusive: "ll" in "hello" is found at offset 2 and gives 3 and 4. An empty
        // pattern at the start gives 1 and 0.
        lua_pushinteger(L, static_cast<lua_Integer>(at + 1));
        lua_pushinteger(L, static_cast<lua_Integer>(at + patternLength));
        return 2;
    }
    // The '^' is taken off here because match() does not know it as an anchor; the loop below then
    // stops after one attempt.
    const bool anchored = patternLength > 0 && *pattern == '^';
    if (anchored) {
        ++pattern;
        --patternLength;
    }
    Matcher m(L, subject, subjectLength, pattern, patternLength);
    const char* from = subject + start;
    do {
        m.restart();
        if (const char* end = match(m, from, pattern)) {
            m.finish();
            if (!find) return pushCaptures(m, from, end);
            lua_pushinteger(L, from - subject + 1);
            lua_pushinteger(L, end - subject);
            // Null pointers keep the whole match from being added when there are no captures, so
            // find returns just the two positions.
            return pushCaptures(m, nullptr, nullptr) + 2;
        }
    } while (from++ < m.subjectEnd && !anchored);
    m.finish();
    lua_pushnil(L);
    return 1;
}

int find(lua_State* L) {
    return findOrMatch(L, true);
}

int matchFunction(lua_State* L) {
    return findOrMatch(L, false);
}

// One round of the iterator. Its upvalues are the subject, the pattern and the offset where the
// next search starts. A '^' is not removed here, so it matches the character itself.
int gmatchStep(lua_State* L) {
    std::size_t subjectLength = 0;
    std::size_t patternLength = 0;
    const char* subject = lua_tolstring(L, lua_upvalueindex(1), &subjectLength);
    const char* pattern = lua_tolstring(L, lua_upvalueindex(2), &patternLength);
    Matcher m(L, subject, subjectLength, pattern, patternLength);
    // After an empty match at the end, the stored offset is one past the length, so the loop does
    // not run and returning no values ends the Lua for loop.
    for (const char* from = subject + lua_tointeger(L, lua_upvalueindex(3)); from <= m.subjectEnd; ++from) {
        m.restart();
        if (const char* end = match(m, from, pattern)) {
            // An empty match moves on by one, or the next call would find it again.
            lua_pushinteger(L, (end - subject) + (end == from ? 1 : 0));
            lua_replace(L, lua_upvalueindex(3));
            m.finish();
            return pushCaptures(m, from, end);
        }
    }
    m.finish();
    return 0;
}

int gmatch(lua_State* L) {
    // These checks also turn number arguments into strings in place, so the closure keeps real
    // strings.
    luaL_checkstring(L, 1);
    luaL_checkstring(L, 2);
    // Drops extra arguments, so that exactly the subject, the pattern and the offset 0 become the
    // three upvalues.
    lua_settop(L, 2);
    lua_pushinteger(L, 0);
    lua_pushcclosure(L, gmatchStep, 3);
    return 1;
}

// Expands a replacement string: "%0" is the whole match, "%1" to "%9" are captures, and '%' before
// any other character gives that character. Its length is charged too, as a long replacement is
// work repeated for each match.
void addReplacementText(Matcher& m, luaL_Buffer* buffer, const char* s, const char* e) {
    std::size_t length = 0;
    const char* text = lua_tolstring(m.L, 3, &length);
    for (std::size_t i = 0; i < length; ++i) {
        m.step();
        if (text[i] != '%') {
            luaL_addchar(buffer, text[i]);
            continue;
        }
        if (++i == length) luaL_error(m.L, "invalid use of '%%' in replacement string");
        if (!isDigit(byte(text[i]))) {
            luaL_addchar(buffer, text[i]);
        } else if (text[i] == '0') {
            luaL_addlstring(buffer, s, e - s);
        } else {
            pushCapture(m, text[i] - '1', s, e);
            // Takes the capture from the top of the stack. The buffer may keep pieces of its own
            // on the stack, so nothing else may be left above them.
            luaL_addvalue(buffer);
        }
    }
}

// Adds the text for one match. A function gets all captures and a table is indexed by the first
// one; without captures both get the whole match.
void addReplacement(Matcher& m, luaL_Buffer* buffer, const char* s, const char* e) {
    lua_State* L = m.L;
    switch (lua_type(L, 3)) {
        case LUA_TFUNCTION: {
            lua_pushvalue(L, 3);
            const int count = pushCaptures(m, s, e);
            lua_call(L, count, 1);
            break;
        }
        case LUA_TTABLE:
            pushCapture(m, 0, s, e);
            lua_gettable(L, 3);
            break;
        default:
            return addReplacementText(m, buffer, s, e);
    }
    // A nil or false result keeps the matched text as it was.
    if (lua_toboolean(L, -1) == 0) {
        lua_pop(L, 1);
        lua_pushlstring(L, s, e - s);
    } else if (lua_isstring(L, -1) == 0) {
        luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
    }
    luaL_addvalue(buffer);
}

int gsub(lua_State* L) {
    std::size_t subjectLength = 0;
    std::size_t patternLength = 0;
    const char* subject = luaL_checklstring(L, 1, &subjectLength);
    const char* pattern = luaL_checklstring(L, 2, &patternLength);
    const int replacement = lua_type(L, 3);
    // By default one more than the length, which is enough for an empty match before each
    // character and one at the end. A limit of 0 or less returns the subject unchanged with a
    // count of 0.
    const lua_Integer most = luaL_optinteger(L, 4, static_cast<lua_Integer>(subjectLength) + 1);
    luaL_argcheck(L,
                  replacement == LUA_TNUMBER || replacement == LUA_TSTRING || replacement == LUA_TFUNCTION ||
                      replacement == LUA_TTABLE,
                  3, "string/function/table expected");
    const bool anchored = patternLength > 0 && *pattern == '^';
    if (anchored) {
        ++pattern;
        --patternLength;
    }
    Matcher m(L, subject, subjectLength, pattern, patternLength);
    luaL_Buffer buffer;
    luaL_buffinit(L, &buffer);
    const char* from = subject;
    lua_Integer count = 0;
    while (count < most) {
        m.restart();
        const char* end = match(m, from, pattern);
        if (end != nullptr) {
            ++count;
            addReplacement(m, &buffer, from, end);
        }
        // Each round either moves forward or ends the loop. After an empty match one character is
        // copied, so an empty pattern with "-" turns "abc" into "-a-b-c-" with a count of 4.
        if (end != nullptr && end > from) {
            from = end;
        } else if (from < m.subjectEnd) {
            luaL_addchar(&buffer, *from++);
        } else {
            break;
        }
        if (anchored) break;
    }
    // Copies what the loop did not reach because of the limit or an anchor; at the end of the
    // subject this adds nothing.
    luaL_addlstring(&buffer, from, m.subjectEnd - from);
    m.finish();
    luaL_pushresult(&buffer);
    lua_pushinteger(L, count);
    return 2;
}

}  // namespace

// Needs the string library to be loaded first: without a global table "string" it installs
// nothing, though the callback is still stored. A later call replaces the callback for all states.
// The Lua stack is left as it was found.
void openCountedPatterns(lua_State* state, PatternStepCharge charge) {
    chargeSteps = charge;
    lua_getglobal(state, "string");
    if (!lua_istable(state, -1)) return lua_pop(state, 1);
    const std::pair<const char*, lua_CFunction> functions[] = {
        {"find", find}, {"match", matchFunction}, {"gmatch", gmatch}, {"gsub", gsub}};
    for (const auto& [name, function] : functions) {
        lua_pushcfunction(state, function);
        lua_setfield(state, -2, name);
    }
    lua_pop(state, 1);
}

}  // namespace engine
