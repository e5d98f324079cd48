/*
 * Records message boxes and answers questions without showing anything. A question goes through
 * nextAnswer and is then logged with its answer; the log, the queue and the fallbacks live in one
 * shared Messages object, which a host reset empties.
 */
#include "host/runtime/messages.h"

#include "host/runtime/host.h"
#include "host/runtime/value.h"

namespace {
const bool registered = [] {
    registerReset([] { Messages::instance().reset(); });
    return true;
}();
}  // namespace

Messages& Messages::instance() {
    static Messages m;
    return m;
}

std::vector<std::string> Messages::texts() const {
    std::vector<std::string> out;
    for (const auto& b : log_) out.push_back(b.text);
    return out;
}

bool Messages::nextAnswer(const std::string& question) {
    // Queued answers go first, then the ask function, then the allowed "no"; with an ask function
    // set, the default "no" is not reached.
    if (answers_.empty()) {
        if (ask_) return ask_(question);
        if (unexpectedAnswersNo_) return false;
        throw RuntimeError("unexpected question: " + question);
    }
    bool a = answers_.front();
    answers_.pop_front();
    return a;
}

void Messages::reset() {
    log_.clear();
    answers_.clear();
    unexpectedAnswersNo_ = false;
    ask_ = nullptr;
}

void Niepowodzenie(const std::string& text) { Messages::instance().record({MessageBox::Failure, text}); }

bool PYTANIE(const std::string& text) {
    // An unexpected question throws here, before recording, so it leaves no box in the log.
    bool a = Messages::instance().nextAnswer(text);
    Messages::instance().record({MessageBox::Question, text, a});
    return a;
}

void POWIADOMIENIE(const std::string& text) { Messages::instance().record({MessageBox::Information, text}); }
