// The picture window's keys, mouse and popup menu.
#include "windows/tformjpg.h"

#include "engine/preview_commands.h"
#include "engine/slideshow.h"
#include "panels/date_panel.h"
#include "panels/filter_panel.h"
#include "preview/picture_math.h"
#include "records/preview_state.h"
#include "session/ui/main_window.h"
#include "widgets/colours.h"
#include "widgets/picture_look.h"
#include "windows/thumb_actions.h"
#include "workspace/workspace.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

namespace zv {

// Arrow keys do nothing on press; FormKeyUp steps on their release.
void TFormJPG::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        event->accept();
        return;
    }
    const QString text = event->text();
    // The key becomes the first UTF-16 unit of its text. Return, Backspace/Delete and Escape are
    // mapped to 13, 8 and 27, the values the switch in FormKeyPress tests. Keys with no text go to
    // QWidget.
    int code = text.isEmpty() ? 0 : text[0].unicode();
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        code = 13;
    // The help overlay offers "DEL" for going back and unmarking: both keys serve it.
    else if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
        code = 8;
    else if (event->key() == Qt::Key_Escape)
        code = 27;
    if (code == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    FormKeyPress(QChar(code), code);
}

void TFormJPG::keyReleaseEvent(QKeyEvent* event) {
    FormKeyUp(event->key());
}

void TFormJPG::FormKeyPress(QChar key, int code) {
    AppState& st = program_.state;
    MainWindow& f = program_.mainWindow();
    setCurPrev(program_, tag_, QStringLiteral("JPG.FormKeyPress"));
    rememberedPos = pos();
    const Preview& pics = program_.pics(tag_);
    const char c = char(code);
    // Scale keys 1 to 4 leave full screen and reload at that scale. They are checked before the
    // current-slot test, so they work even when no slot is current.
    if (c >= '1' && c <= '4') {
        program_.pics(tag_).settings().scaleIndex = c - '0';
        f.showSlideState();
        move(rememberedPos);
        st.stretched(tag_) = false;
        showPicture(program_, program_.pics(tag_).currentPicturePath, c - '0');
        return;
    }
    // Every other key needs a current slot.
    if (st.curPrev == 0)
        return;
    const int slot = tag_;
    auto again = [this](int front) {
        showPicture(program_, program_.pics(tag_).currentPicturePath, front);
    };
    switch (c) {
    case ' ':
    case 'n':
        nextClick(program_, slot);
        break;
    case 'p':
        prevClick(program_, slot);
        break;
    case '+':
        // Zoom works only while stretched. '+' needs a divisor of at least 2, '-' a divisor below
        // 40, and '.' resets it. Each change reloads the picture raised.
        if (stretched() && st.zoomDivisor >= 2) {
            st.zoomDivisor = zoomIn(st.zoomDivisor);
            again(1);
        }
        break;
    case '-':
        if (stretched() && st.zoomDivisor < 40) {
            st.zoomDivisor = zoomOut(st.zoomDivisor);
            again(1);
        }
        break;
    case '.':
        if (stretched()) {
            st.zoomDivisor = zoomDefault();
            again(1);
        }
        break;
    case '0':
        pauseClick(program_, slot);
        break;
    case 'a':
        aClick(program_, slot);
        break;
    case 'b':
        downClick(program_, slot);
        break;
    case 'd':
        delClick(program_, slot);
        break;
    case 'e':
        eClick(program_, slot);
        break;
    case 'f':
        upClick(program_, slot);
        break;
    case 'h':
        if (helpmemo_->isVisible())
            helpmemo_->hide();
        else
            showHelpOverlay();
        break;
    case 'k':
        if (f.showKeysAndDateAction()->isChecked()) {
            f.showKeysAndDateAction()->setChecked(false);
            helpmemo_->hide();
        } else {
            f.showKeysAndDateAction()->setChecked(true);
            showRegistrationOverlay();
        }
        break;
    case 'm':
        f.widget()->raise();
        f.widget()->activateWindow();
        break;
    case 27:
        // Escape leaves the full screen first, as anywhere else; only then does it close.
        if (stretched())
            leaveStretched();
        else
            close();
        break;
    case 'q':
        close();
        break;
    case 'r':
        DeletefromPreview(program_, slot, true, false, true);
        break;
    case 's':
        DeletefromPreview(program_, slot, true, false, false);
        break;
    case 'v':
        Bildeditor1Click();
        break;
    case 'w':
        // Full screen and back, as photo viewers do; back at the scale shown before.
        if (stretched()) {
            leaveStretched();
        } else {
            // Saved as at least 1, so leaveStretched never restores scale 0.
            scaleBeforeStretch_ = std::max(1, program_.pics(tag_).settings().scaleIndex);
            stretchClick(program_, slot);
        }
        break;
    case 'x':
        exClick(program_, slot);
        break;
    case 'y':
        // 'y' and 'z' toggle label scaling and scroll-area resizing without reloading.
        image_->setScaledContents(!image_->hasScaledContents());
        break;
    case 'z':
        scrollBox_->setWidgetResizable(!scrollBox_->widgetResizable());
        break;
    case 13:
    case 8: {
        // The picture being left is marked (Return) or unmarked (Backspace) after the step.
        const int n = pics.currentPicture;
        if (c == 13)
            nextClick(program_, slot);
        else
            prevClick(program_, slot);
        // n was taken before the step, so the mark goes to the picture just left, not to the one
        // now shown.
        markThumbnail(program_, slot, n, c == 13);
        Preview& now = program_.pics(slot);
        f.showCount(now.currentPicture, now.acceptedCount, -1);
        break;
    }
    default:
        // Any other key is reported as an error; showSlideState still runs after it.
        program_.messages.reportError(QStringLiteral("JPG.FormKeyPress"), unsupportedKeyText(key));
        break;
    }
    // Runs after every key handled in the switch; the scale keys and the no-slot return skip it.
    f.showSlideState();
}

void TFormJPG::FormKeyUp(int key) {
    if (program_.state.curPrev == 0)
        return;
    if (key == Qt::Key_Left)
        prevClick(program_, tag_);
    else if (key == Qt::Key_Right)
        nextClick(program_, tag_);
}

bool TFormJPG::eventFilter(QObject* watched, QEvent* event) {
    if (watched == image_ && event->type() == QEvent::MouseButtonRelease) {
        auto* e = static_cast<QMouseEvent*>(event);
        Image1MouseUp(e->button(), e->position().toPoint());
        // Returning true keeps the release from reaching the label.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TFormJPG::Image1MouseUp(Qt::MouseButton button, const QPoint& pos) {
    if (button == Qt::LeftButton) {
        QScrollBar* h = scrollBox_->horizontalScrollBar();
        QScrollBar* v = scrollBox_->verticalScrollBar();
        // clickScroll derives the new scroll position from the click, the current bar values and
        // the viewport size.
        const QPoint next =
            clickScroll(pos, QPoint(h->value(), v->value()), scrollBox_->viewport()->size());
        h->setValue(next.x());
        v->setValue(next.y());
    } else if (button == Qt::RightButton) {
        const QStringList& editor = program_.state.settings.bildeditorCommand;
        // The editor entry appears only when the first word of the configured command is an
        // existing file. Bildeditor1Click repeats the check because the 'v' key reaches it without
        // the menu.
        bildeditor_->setVisible(!editor.isEmpty() && program_.fs.fileExists(editor.first()));
        program_.desktop.popupMenu(popup_, QPoint(x() + 10, y() + 40));
    }
}

void TFormJPG::CopyPicFileClick() {
    CopyPicFileProc(program_, tag_);
}

void TFormJPG::Bildeditor1Click() {
    const QStringList& editor = program_.state.settings.bildeditorCommand;
    if (!editor.isEmpty() && program_.fs.fileExists(editor.first())) {
        // The picture is handed to the editor as an absolute path.
        program_.messages.wexec(
            editor, {program_.fs.absolute(program_.pics(tag_).currentPicturePath)}, true);
        return;
    }
    program_.messages.reportError(QStringLiteral("Bildeditor1Click"),
                                  QStringLiteral("Bildeditor \"%1\" existiert nicht")
                                      .arg(program_.state.settings.bildeditor));
}

void TFormJPG::Previewvisible1Click() {
    program_.mainWindow().widget()->raise();
    program_.pics(tag_).raiseGrid();
}

} // namespace zv
