/*
 * Runs every case of the shared filter table through the main window. Each case is typed into the
 * key, and-key, level and two date-row boxes, and then every table line goes through
 * filterRegString. The indices that pass must equal the case's list.
 */
#include "engine/preview_engine.h"
#include "panels/date_panel.h"
#include "panels/filter_panel.h"
#include "session/ui/main_window.h"
#include "support/filter_table.h"
#include "support/program_fixture.h"

#include <QComboBox>

using namespace zv;

namespace {

struct WindowFilter : zv::testing::ProgramFixture {};

// Splits a date text into a four-character year, a three-character month and the rest as the day.
// Each part goes into the combo box named "show<part><row>box" and fails if that box is missing.
void setRow(QWidget& f, const char* row, const QString& date) {
    const QString year = date.left(4);
    const QString month = date.mid(4, 3);
    const QString day = date.mid(7);
    for (const auto& [part, text] : {std::pair{"year", year}, {"month", month}, {"day", day}}) {
        auto* box = f.findChild<QComboBox*>(QStringLiteral("show%1%2box").arg(part, row));
        ASSERT_TRUE(box) << part;
        box->setEditText(text);
    }
}

} // namespace

// The same table as "zentrovia-cat query": what the window lets through, the command line
// prints.
TEST_F(WindowFilter, TheSharedTable) {
    start();
    AppState& st = program->state;
    QWidget& f = *program->mainWindow().widget();
    FilterPanel& filter = program->filterPanel();
    st.curPrev = 1;
    PreviewContext& ctx = program->pics(1).settings();
    ctx.inUse = true;
    ctx.frgMode = true;
    ctx.showOnly = true;
    program->mainWindow().showModes(1, false); // the boxes take the colours of "filtern+anzeigen"
    for (const auto& c : zv::testing::filterCases()) {
        filter.shwkeybox()->setEditText(c.keys);
        filter.andkeybox()->setEditText(c.andKey);
        // The and-key counts only when the case gives one.
        program->filter.setAndActive(!c.andKey.isEmpty());
        setRow(f, "lw", c.from);
        setRow(f, "hi", c.to);
        QComboBox* level = filter.shwlevelbox();
        // Any level the box lacks is added so that the case's text can be selected.
        int index = level->findText(c.level);
        if (index < 0) {
            level->addItem(c.level);
            index = level->count() - 1;
        }
        level->setCurrentIndex(index);
        ASSERT_EQ(level->currentText(), c.level);
        ASSERT_EQ(program->datePanel().rowText(2), c.from) << c.name;
        ASSERT_TRUE(program->datePanel().rangeInUse()) << c.name;
        std::vector<int> passing;
        for (int i = 0; i < zv::testing::filterLines().size(); ++i) {
            program->filter.forgetKeys(); // read the boxes again, as each loading step does
            if (filterRegString(*program, zv::testing::filterLines()[i]))
                passing.push_back(i);
        }
        // The indices come out in line order, as the case lists them.
        EXPECT_EQ(passing, c.passing) << c.name;
    }
}
