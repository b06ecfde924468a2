#pragma once

#include <QLabel>
#include <QWidget>

namespace zv {

// The product-info window: name, version, last change and the three directories. It is never
// closed, only hidden, and keeps its client area at 330 x 210.
class TAboutBox : public QWidget {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* owner);
    void setDirectories(const QString& runDir, const QString& adminDir, const QString& picTree);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* runDir_;
    QLabel* admTree_;
    QLabel* picTree_;
};

} // namespace zv
