#pragma once
// CMyXTOutBarCtrl: the outlook bar of the main selection bar's selection
// dialog. Before a folder opens it asks its owner (the answer must be
// exactly 1); child windows of the folders listed as inset keep a margin of
// (InsetX, InsetY) inside the item area, which is painted around them. The
// right-button menu's "Lar&ge Icons" and "S&mall Icons" record the choice
// per folder under "Settings::SmallIconView::<folder data>".
//
// The store and the owner's query must outlive the bar. UI thread only.

#include "console/ui/CGfxOutBarCtrl.h"

#include <functional>

namespace tw {
class SettingsStore;
}

namespace tw::ui {

class CMyXTOutBarCtrl : public CGfxOutBarCtrl {
    Q_OBJECT

public:
    enum Command { XT_IDC_LARGEICON = 9330, XT_IDC_SMALLICON = 9331 };
    // The folder-change question to the owner: message 10043 with code 5.
    static constexpr int kNotifyMessage = 10043;
    static constexpr int OBN_XT_FOLDERCHANGE = 5;
    struct FolderChange {
        int folder = -1;
        int item = -1;
        int extra = -1;
        int value = 1;
        QString name;
    };
    // Answers the owner's word on a notification; 1 lets the folder open.
    using OwnerQuery = std::function<qint64(int message, int code, const FolderChange& change)>;

    // `store` may be null: the view choice is then not recorded.
    CMyXTOutBarCtrl(OutBarSharedState& shared, const ChooserPreferencesSource* preferences, SettingsStore* store,
        QWidget* parent = nullptr);

    // Without a query every folder change is refused, as an owner that
    // does not answer refuses it.
    void SetOwnerQuery(OwnerQuery query) { m_ownerQuery = std::move(query); }
    void SetInsetFolders(const QList<std::uint32_t>& folders) { m_insetFolders = folders; }
    void SetInset(int x, int y);
    bool IsInsetFolder(int folder) const;

    int SetSelFolder(int folder) override;

protected:
    QRect ChildRect(int folder) const override;
    bool PaintsItemAreaBehindChild() const override { return m_insetX != 0 || m_insetY != 0; }
    void FillContextMenu(QMenu& menu) override;

private:
    void ChooseView(bool small);

    SettingsStore* m_store;
    OwnerQuery m_ownerQuery;
    QList<std::uint32_t> m_insetFolders;
    int m_insetX = 0;
    int m_insetY = 0;
};

} // namespace tw::ui
