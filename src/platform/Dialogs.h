#pragma once
// Messages and questions to the user. The core states the exact text, caption,
// buttons and icon; the window layer shows them, tests script the answers.
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

namespace qnr::platform {

enum class Buttons { OK, OKCancel, YesNo, YesNoCancel };
enum class Icon { None, Information, Warning, Error, Question };
enum class Answer { OK, Cancel, Yes, No };

struct Message {
    std::string text;     // Latin-1, line breaks as "\r\n"
    std::string caption;  // Latin-1
    Buttons buttons = Buttons::OK;
    Icon icon = Icon::None;
    // The button Enter presses; none: the first of the set (OK or Yes).
    // Questions that would destroy a file name No.
    std::optional<Answer> defaultAnswer = std::nullopt;
};

// An overwrite question: its default button is No.
inline Message OverwriteQuestion(std::string text, std::string caption, Buttons buttons, Icon icon) {
    return Message{std::move(text), std::move(caption), buttons, icon, Answer::No};
}

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Modal; returns the button pressed (closing the box counts as Cancel, or No
    // for Yes/No boxes).
    virtual Answer ask(const Message& message) = 0;
    virtual void beep() = 0;
    // A one-line text input; nullopt when cancelled.
    virtual std::optional<std::string> inputLine(const std::string& caption,
                                                 const std::string& prompt,
                                                 const std::string& initial) = 0;
    // The same taking at most maxLength characters; without a field that
    // can stop the typing, the answer is cut.
    virtual std::optional<std::string> inputLineLimited(const std::string& caption, const std::string& prompt,
                                                        const std::string& initial, std::size_t maxLength) {
        auto text = inputLine(caption, prompt, initial);
        if (text && text->size() > maxLength) text->resize(maxLength);
        return text;
    }

    // Convenience: a message with only an OK button.
    void show(const std::string& text, const std::string& caption, Icon icon = Icon::None) {
        ask(Message{text, caption, Buttons::OK, icon});
    }
};

}  // namespace qnr::platform
