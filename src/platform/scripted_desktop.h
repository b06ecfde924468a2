#pragma once

#include "platform/desktop.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <variant>

namespace zv {

// Desktop services for tests and scenarios: every dialog takes the next queued answer, and
// every dialog, popup menu, beep and program start is written to a transcript. A dialog with
// no fitting answer in the queue is recorded as a failure (with its text) and answered with
// its most harmless choice, so a run never hangs on it.
class ScriptedDesktop : public Desktop {
public:
    struct Cancel {};
    using Answer = std::variant<Button, QString /*text or file*/, Cancel>;

    void queueButton(Button b) { answers_.push_back(b); }
    void queueText(const QString& text) { answers_.push_back(text); }
    void queueCancel() { answers_.push_back(Cancel{}); }
    int pendingAnswers() const { return int(answers_.size()); }
    void clearAnswers() { answers_.clear(); }
    // While on, a dialog with no queued answer takes OK, else Ja, else its first button; an
    // input box its initial text; a file dialog its proposed file. Queued answers come first.
    void setAutoAnswer(bool on) { autoAnswer_ = on; }

    const QStringList& transcript() const { return transcript_; }
    void note(const QString& line) { transcript_ << line; }
    QStringList failures() const { return failures_; }
    void clearFailures() { failures_.clear(); }

    // Names and captions of a popup's visible items, filled in by the widget layer.
    std::function<QStringList(QMenu*)> describeMenu;
    QMenu* lastPopup() const { return lastPopup_; }

    void setScreenSize(QSize s) { screen_ = s; }
    void setToday(QDate d) { today_ = d; }
    void advanceClock(qint64 ms) { clock_ = clock_.addMSecs(ms); }
    void setStartResult(StartResult r) { startResult_ = r; }

    Button messageBox(MsgType type, const QString& text, const Buttons& buttons) override;
    std::optional<QString> inputBox(const QString& caption, const QString& prompt,
                                    const QString& initial) override;
    // Takes a queued text that is one of the items (autoanswer: the first item).
    std::optional<int> chooseItem(const QString& caption, const QString& prompt,
                                  const QStringList& items) override;
    std::optional<QString> openFileDialog(const FileDialogRequest& request) override;
    std::optional<QString> saveFileDialog(const FileDialogRequest& request) override;
    void popupMenu(QMenu* menu, const QPoint& screenPos) override;
    void beep() override;
    StartResult startProgram(const QString& program, const QStringList& arguments,
                             bool show) override;
    bool openHelp(const QString& logicalPath) override;
    // None unless a test sets one: scenarios do not depend on what the build directory holds.
    QString shippedHelpPage() const override { return helpPage_; }
    void setShippedHelpPage(const QString& hostPath) { helpPage_ = hostPath; }
    QSize screenSize() const override { return screen_; }
    QDate today() const override { return today_; }
    QDateTime now() const override { return clock_; }

private:
    std::optional<Answer> take();
    std::optional<QString> fileDialog(const char* kind, const FileDialogRequest& request);
    void addText(const QString& text);
    void fail(const QString& what);

    bool autoAnswer() const { return autoAnswer_ && answers_.empty(); }

    std::deque<Answer> answers_;
    bool autoAnswer_ = false;
    QStringList transcript_;
    QStringList failures_;
    QMenu* lastPopup_ = nullptr;
    QSize screen_{1280, 1024};
    QDate today_{2014, 10, 13};
    QDateTime clock_{QDate(2014, 10, 13), QTime(12, 0)};
    StartResult startResult_{true, 33};
    QString helpPage_;
};

} // namespace zv
