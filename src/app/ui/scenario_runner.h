#pragma once

#include "platform/drive_map.h"
#include "platform/scripted_desktop.h"

#include <QDir>
#include <QStringList>
#include <memory>

class QAction;
class QMenu;
class QWidget;

namespace zv {

class Program;

// Runs the real program offscreen against the scripted desktop, one scenario step per line,
// and prints the transcript. See README for the step language.
class ScenarioRunner {
public:
    // Relative paths of the scenario are taken from workDir (default: the scenario's folder).
    explicit ScenarioRunner(const QString& scenarioFile, const QString& workDir = QString());
    ~ScenarioRunner();
    // 0 when every step passed, 1 at the first failing step.
    int run();

private:
    bool step(const QStringList& words, const QString& rest, QString* error);
    bool startProgram(const QString& dir, QString* error);
    bool tick(int n, QString* error);
    bool idle(QString* error);
    bool click(const QStringList& args, bool doubleClick, QString* error);
    bool key(const QString& name, const QString& text, bool keycode, QString* error);
    bool shortcut(const QString& name, const QString& keys, QString* error);
    bool select(const QString& name, const QStringList& indexes, QString* error);
    bool menu(const QString& name, QString* error);
    bool expect(const QString& text, QString* error);
    bool expectFile(const QString& path, const QString& text, QString* error);
    void dumpSlot(int slot);
    bool dumpControl(const QString& name, QString* error);
    bool grab(const QString& name, const QString& file, QString* error);
    bool quit(QString* error);
    bool resize(const QStringList& args, QString* error);
    bool closeWindow(const QString& name, QString* error);
    bool writeFile(const QString& path, const QString& text, QString* error);
    bool waitFile(const QString& path, int seconds, QString* error);
    bool writePicture(const QStringList& args, QString* error);

    QWidget* findWidget(const QString& name) const;
    QAction* findAction(const QString& name, QMenu** owner) const;
    QString hostPath(const QString& path) const;
    void flush();
    bool checkFailures(QString* error);

    QString file_;
    QDir base_;
    DriveMap drives_;
    ScriptedDesktop desktop_;
    std::unique_ptr<Program> program_;
    int expectFrom_ = 0; // line and column after the previous match
    int expectColumn_ = 0;
    int printed_ = 0;
};

// Words of a step line: blanks separate, double quotes keep a word together.
QStringList scenarioWords(const QString& line);

} // namespace zv
