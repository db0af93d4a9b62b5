#pragma once
// CMyXTOutBarCtrl: the outlook bar of the main selection bar's selection
// dialog. Before a folder opens it asks its owner (the answer must be
// exactly 1); child windows of the folders listed as inset keep a margin of
// (InsetX, InsetY) inside the item area, which is painted around them. The
// right-button menu's "Lar&ge Icons" and "S&mall Icons" record the choice
// per folder under "Settings::SmallIconView::<folder data>".
//
// Buttons, arrows and frames take the kit's colours (the appearance's
// colour table; the classic table until one is set). Two background options,
// both off at first: option 1 paints the item area's background behind a
// folder's child window, as an inset does; option 2 paints the item area in
// the kit's face colour instead of the chooser background.
//
// The store, the colour table and the owner's query must outlive the bar.
// UI thread only.

#include "console/ui/CGfxOutBarCtrl.h"

#include <functional>

namespace tw {
class SettingsStore;
}

namespace tw::ui {

class KitColors;

class CMyXTOutBarCtrl : public CGfxOutBarCtrl {
    Q_OBJECT

public:
    enum Command { XT_IDC_LARGEICON = 9330, XT_IDC_SMALLICON = 9331 };
    // The questions to the owner, message 10043 with a code: may the item
    // be chosen (6, on a press), choose the item (1, on a click), may the
    // folder open (5).
    static constexpr int kNotifyMessage = 10043;
    enum NotifyCode : int { OBN_XT_ITEMCLICK = 1, OBN_XT_FOLDERCHANGE = 5, OBN_XT_MAYCHOOSEITEM = 6 };
    // The record of a question: the folder or item index first; for a
    // folder its name, for an item its text.
    struct NotifyRecord {
        int index = -1;
        int item = -1;
        int extra = -1;
        int value = 1;
        QString text;
    };
    // Answers the owner's word on a question; 1 lets the bar go on.
    using OwnerQuery = std::function<qint64(int message, int code, const NotifyRecord& record)>;

    // `store` may be null: the view choice is then not recorded.
    CMyXTOutBarCtrl(OutBarSharedState& shared, const ChooserPreferencesSource* preferences, SettingsStore* store,
        QWidget* parent = nullptr);

    // Without a query every question is refused, as an owner that does not
    // answer refuses it.
    void SetOwnerQuery(OwnerQuery query) { m_ownerQuery = std::move(query); }
    void SetInsetFolders(const QList<std::uint32_t>& folders) { m_insetFolders = folders; }
    void SetInset(int x, int y);
    bool IsInsetFolder(int folder) const;

    int SetSelFolder(int folder) override;

    // Null: the classic colours.
    void SetKitColors(const KitColors* colours);
    // Non-zero switches the option on.
    void SetPaintOption1(int on);
    void SetPaintOption2(int on);

protected:
    QRect ChildRect(int folder) const override;
    bool PaintsItemAreaBehindChild() const override { return m_insetX != 0 || m_insetY != 0 || m_paintOption1; }
    QColor ItemAreaColour() const override;
    QColor FaceColour(int index) const override;
    bool MayPressItem(int item) override;
    void ItemClicked(int item) override;
    void PaintItemMarks(QPainter& painter, const OutBarGeometry& geometry) const override;
    void FillContextMenu(CImagePopupMenu& menu) override;

private:
    void ChooseView(bool small);
    bool Ask(int code, const NotifyRecord& record);

    SettingsStore* m_store;
    const KitColors* m_colours;
    bool m_paintOption1 = false;
    bool m_paintOption2 = false;
    OwnerQuery m_ownerQuery;
    QList<std::uint32_t> m_insetFolders;
    int m_insetX = 0;
    int m_insetY = 0;
};

} // namespace tw::ui
