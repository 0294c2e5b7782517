#include "foundation/text_conversion.h"

#include <iconv.h>

#include <cstring>
#include <vector>

int Code_Convert(const char* from, const char* to, const char* in, std::size_t inLen, char* out, std::size_t outLen) {
    if (out == nullptr) return 0;
    const iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1)) return 0;
    std::memset(out, 0, outLen);

    char* input = const_cast<char*>(in);
    std::size_t inputLeft = inLen;
    char* output = out;
    std::size_t outputLeft = outLen;
    constexpr std::size_t kFailed = static_cast<std::size_t>(-1);
    bool converted = iconv(converter, &input, &inputLeft, &output, &outputLeft) != kFailed;
    // Ends any shift sequence of the target set.
    converted = converted && iconv(converter, nullptr, nullptr, &output, &outputLeft) != kFailed;
    iconv_close(converter);
    return converted ? 1 : 0;
}

namespace {

std::string convert(const char* from, const char* to, const std::string& text) {
    // Three output bytes for every input byte is more than either direction needs, so the text always ends in a
    // zero byte.
    std::vector<char> out(3 * (text.size() + 1));
    if (Code_Convert(from, to, text.data(), text.size(), out.data(), out.size()) == 0) return text;
    return std::string(out.data());
}

}  // namespace

std::string GBK2UTF(const std::string& text) {
    return convert("GB18030", "UTF-8", text);
}

std::string UTF2GBK(const std::string& text) {
    return convert("UTF-8", "GB18030", text);
}
