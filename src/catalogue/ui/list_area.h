#pragma once

#include "catalogue/overview_build.h"
#include "widgets/click_label.h"

#include <QListWidget>
#include <QWidget>
#include <array>

namespace zv {

// The main window's list panel: the label row "Aliasliste", "Vorschauliste",
// "Übersichtsliste" and one place in which exactly one of the alias box, the preview list and
// the overview list is visible.
class ListArea : public QWidget {
    Q_OBJECT
public:
    // `selectedAlias` is the program's index of the alias selected in the box (-1 for none);
    // the area keeps it in step with the box.
    ListArea(QWidget* parent, int& selectedAlias);

    enum Which { Aliases = 0, PreviewList = 1, OverviewList = 2 };
    // Shows one of the lists and marks its label.
    void show(int which);
    // Selects entry i of the alias box (none for an index outside it).
    void selectAlias(int i);
    QListWidget* aliasBox() const { return lists_[Aliases]; }
    QListWidget* previewList() const { return lists_[PreviewList]; }
    QListWidget* overviewList() const { return lists_[OverviewList]; }
    ClickLabel* label(int which) const;
    // Where the overview list's build from the admin tree stands.
    OverviewBuild& overviewBuild() { return overviewBuild_; }
    // The labels and the lists as the window's width and height place them.
    void place(const std::array<QRect, 3>& labels, const QRect& lists);

private:
    int& selectedAlias_;
    std::array<ClickLabel*, 3> labels_{};
    std::array<QListWidget*, 3> lists_{};
    OverviewBuild overviewBuild_;
};

} // namespace zv
