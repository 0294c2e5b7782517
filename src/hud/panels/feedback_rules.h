#pragma once

#include <cstdint>
#include <string>

// The feedback form's rules: what may be sent and when, and the form the feedback service takes.

enum XFeedbackType { XFeedbackSuggest = 1, XFeedbackBug = 2, XFeedbackComplaint = 3, XFeedbackOther = 4 };

/// Why a text can't be sent now; Ok when it can.
enum class XFeedbackCheck { Ok, TooShort, TooSoon };

/// A text of 14 bytes or fewer is too short; a send 599 seconds or less after the last accepted one (0: none) is too
/// soon. The difference is taken as an unsigned 64-bit number, so a clock set back counts as long ago.
XFeedbackCheck checkFeedback(const std::string& text, std::int64_t lastSend, std::int64_t now);

/// The form number of a kind: 42 for bugs, 43 for the others.
int feedbackFormNumber(int kind);

/// The form body: title, content, the form password and the form number, each value percent-encoded.
std::string feedbackBody(const std::string& title, const std::string& content, const std::string& password, int kind);
