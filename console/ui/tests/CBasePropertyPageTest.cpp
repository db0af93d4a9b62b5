#include "console/ui/CBasePropertyPage.h"
#include "console/ui/tests/DialogTestSupport.h"

#include "console/messages/MessageRegistry.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSizeGrip>

#include <memory>

namespace cbase_property_page_test {

using namespace tw::ui;
using namespace tw::ui::test;

enum { IDC_LIST = 1000, IDC_NAME = 1001, IDC_BROWSE = 1002, IDC_NOTE = 1003 };

// A 300 x 200 page: a list taking a third of the width change and two
// thirds of the height change, a name field two thirds of the width, a
// button moving by two thirds across and a third down, a note that halves.
class SamplePage : public CBasePropertyPage {
public:
    SamplePage()
        : CBasePropertyPage(901, QStringLiteral("Displays"))
    {
        resize(300, 200);
        list = AddControl<QListWidget>(this, IDC_LIST, QRect(10, 10, 150, 100));
        name = AddControl<QLineEdit>(this, IDC_NAME, QRect(10, 120, 150, 20));
        browse = AddControl<QPushButton>(this, IDC_BROWSE, QRect(200, 10, 80, 25));
        note = AddControl<QLineEdit>(this, IDC_NOTE, QRect(10, 160, 100, 20));
        static const ResizeEntry table[] = {
            { IDC_LIST, 4, 5, 0, 0 },
            { IDC_NAME, 5, 0, 0, 0 },
            { IDC_BROWSE, 0, 0, 7, 6 },
            { IDC_NOTE, 1, 0, 0, 1 },
        };
        SetResizeTable(table, 4);
    }

    QListWidget* list;
    QLineEdit* name;
    QPushButton* browse;
    QLineEdit* note;
    int redraws = 0;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == tw::shell::MessageRegistry::type(tw::shell::RegisteredMessage::Redraw))
            ++redraws;
        return CBasePropertyPage::event(e);
    }
};

TEST(CBasePropertyPage, ResizedByTheThirdsTable)
{
    SamplePage page;
    page.SetResizeAtOnce(true);
    page.show();
    // 99 wider and 59 higher: the table shares out 100 and 60.
    page.resize(399, 259);
    EXPECT_EQ(page.list->geometry(), QRect(10, 10, 150 + 33, 100 + 40));
    EXPECT_EQ(page.name->geometry(), QRect(10, 120, 150 + 66, 20));
    EXPECT_EQ(page.browse->geometry(), QRect(200 + 66, 10 + 20, 80, 25));
    EXPECT_EQ(page.note->geometry(), QRect(10, 160 + 30, 100 + 50, 20));
    EXPECT_EQ(page.redraws, 1);
    // Smaller than at first: the shares go negative and truncate toward zero.
    page.resize(197, 200);
    EXPECT_EQ(page.list->width(), 150 - 34);
    EXPECT_EQ(page.browse->x(), 200 - 68);
}

TEST(CBasePropertyPage, LaysOutABurstOfSizeChangesOnce)
{
    SamplePage page;
    page.show();
    page.resize(350, 220);
    page.resize(399, 259);
    EXPECT_EQ(page.list->geometry(), QRect(10, 10, 150, 100)); // not yet
    ASSERT_TRUE(WaitFor([&] { return page.redraws > 0; }));
    EXPECT_EQ(page.redraws, 1);
    EXPECT_EQ(page.list->geometry(), QRect(10, 10, 150 + 33, 100 + 40));
}

TEST(CBasePropertyPage, AChildPageWithoutSizeGripOrMinimum)
{
    QWidget holder;
    auto* page = new SamplePage;
    page->setParent(&holder);
    holder.show();
    EXPECT_FALSE(page->isWindow());
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->Caption(), QStringLiteral("Displays"));
    EXPECT_EQ(page->minimumSize(), QSize(0, 0));
    EXPECT_TRUE(page->findChildren<QSizeGrip*>().isEmpty());
    // Escape does not close the page.
    QTest::keyClick(page->name, Qt::Key_Escape);
    EXPECT_TRUE(page->isVisible());
}

} // namespace cbase_property_page_test
