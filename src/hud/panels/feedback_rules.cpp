/*
 * Decides whether a feedback text may go out and builds its form, keeping no state: the caller
 * holds the last send time.
 */
#include "hud/panels/feedback_rules.h"

#include "app/core/service_requests.h"

XFeedbackCheck checkFeedback(const std::string& text, std::int64_t lastSend, std::int64_t now) {
    // Length is tested first, so a short text is reported as such even during the wait.
    if (text.size() <= 14) return XFeedbackCheck::TooShort;
    // After a send at 10000, 10599 is refused and 10600 passes.
    if (static_cast<std::uint64_t>(now - lastSend) <= 599) return XFeedbackCheck::TooSoon;
    return XFeedbackCheck::Ok;
}

int feedbackFormNumber(int kind) {
    return kind == XFeedbackBug ? 42 : 43;
}

std::string feedbackBody(const std::string& title, const std::string& content, const std::string& password, int kind) {
    FormBuilder form;
    form.add("title", title).add("content", content).add("pwd", password);
    form.add("fid", std::to_string(feedbackFormNumber(kind)));
    return form.body();
}
