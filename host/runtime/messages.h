// The common functions library's message boxes. Headless: every box is recorded with its text;
// a question takes its answer from a queue that a test or a script fills.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

void Niepowodzenie(const std::string& text);
bool PYTANIE(const std::string& text);
void POWIADOMIENIE(const std::string& text);

struct MessageBox {
    enum Kind { Failure, Question, Information } kind;
    std::string text;
    bool answer = false;  // for a question
};

class Messages {
public:
    static Messages& instance();
    const std::vector<MessageBox>& log() const { return log_; }
    void clear() { log_.clear(); }
    // Texts of every box since the log was last cleared.
    std::vector<std::string> texts() const;
    const MessageBox* last() const { return log_.empty() ? nullptr : &log_.back(); }

    void queueAnswer(bool yes) { answers_.push_back(yes); }
    std::size_t pendingAnswers() const { return answers_.size(); }
    // A question with no queued answer: an error (tests), or the default "no" when allowed.
    void setUnexpectedQuestionAnswersNo(bool v) { unexpectedAnswersNo_ = v; }
    // A question with no queued answer is put to a person this way (a shell at a terminal).
    void setAsk(std::function<bool(const std::string&)> ask) { ask_ = std::move(ask); }

    void record(MessageBox box) { log_.push_back(std::move(box)); }
    bool nextAnswer(const std::string& question);

    void reset();

private:
    std::vector<MessageBox> log_;
    std::deque<bool> answers_;
    bool unexpectedAnswersNo_ = false;
    std::function<bool(const std::string&)> ask_;
};
