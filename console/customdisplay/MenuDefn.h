#pragma once
// CMenuDefn: one menu option of a custom display (also of the custom menus
// and the explorer menus): its place in the popups, title and enabling
// rules, input fields, help text, controls script, the console-side scripts
// and, per agent platform, a menu script and an initialization script, each
// with its proxy seal. A plain value; owners hold copies.
//
// A new option holds the templates of ScriptTemplates.h (the initialization
// pre-processing script is empty), no fields, popup 0, position 0 and every
// flag 0. Popup 1 to 9 is a popup menu (element popup - 1 of the display's
// popup arrays), 10 the top level.

#include "console/customdisplay/ScriptTemplates.h"
#include "console/scripts/InputField.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace tw::scripts {
class CIncludeResolver;
class CReferenceCollector;
}

namespace tw::customdisplay {

class CMenuDefn final {
public:
    CMenuDefn();

    void CopyFrom(const CMenuDefn& other) { *this = other; }
    // A fresh option copied over this one.
    void Reset() { *this = CMenuDefn(); }
    // Numbers, both derived flags, texts and seals with case, line arrays
    // without, fields pairwise.
    bool IsEqual(const CMenuDefn& other) const;
    // Empties the access and help lines and all eighteen scripts.
    void ClearTexts();

    std::uint32_t GetPopup() const { return m_nPopup; }
    void SetPopup(std::uint32_t value) { m_nPopup = value; }
    std::uint32_t GetPosition() const { return m_nPosition; }
    void SetPosition(std::uint32_t value) { m_nPosition = value; }
    const QString& GetEnableCondition() const { return m_strEnableCondition; }
    void SetEnableCondition(const QString& text) { m_strEnableCondition = text; }
    const QString& GetIcon() const { return m_strIcon; }
    void SetIcon(const QString& text) { m_strIcon = text; }
    // "-" makes the option a separator.
    const QString& GetTitle() const { return m_strTitle; }
    void SetTitle(const QString& text) { m_strTitle = text; }
    // 0 always, 1 one entry selected, 2 one or more, 3 (and above) never.
    std::uint32_t GetEnableMode() const { return m_nEnableMode; }
    void SetEnableMode(std::uint32_t value) { m_nEnableMode = value; }
    std::uint32_t GetConfirm() const { return m_bConfirm; }
    void SetConfirm(std::uint32_t value) { m_bConfirm = value; }
    std::uint32_t GetDefault() const { return m_bDefault; }
    void SetDefault(std::uint32_t value) { m_bDefault = value; }
    std::uint32_t GetDropEntry() const { return m_bDropEntry; }
    void SetDropEntry(std::uint32_t value) { m_bDropEntry = value; }
    const QStringList& GetAccess() const { return m_arrAccess; }
    void SetAccess(const QStringList& lines) { m_arrAccess = lines; }
    // The help lines (HTML).
    const QStringList& GetDescription() const { return m_scripts[MenuHelp]; }
    void SetDescription(const QStringList& lines) { m_scripts[MenuHelp] = lines; }
    const QStringList& GetControlsScript() const { return m_scripts[MenuControls]; }
    void SetControlsScript(const QStringList& lines) { m_scripts[MenuControls] = lines; }
    const QStringList& GetFieldsScript() const { return m_scripts[MenuFields]; }
    void SetFieldsScript(const QStringList& lines) { m_scripts[MenuFields] = lines; }
    const QStringList& GetScriptNT() const { return m_scripts[MenuNT]; }
    void SetScriptNT(const QStringList& lines) { m_scripts[MenuNT] = lines; }
    const QStringList& GetScriptAS400() const { return m_scripts[MenuAS400]; }
    void SetScriptAS400(const QStringList& lines) { m_scripts[MenuAS400] = lines; }
    const QStringList& GetScriptMVS() const { return m_scripts[MenuMVS]; }
    void SetScriptMVS(const QStringList& lines) { m_scripts[MenuMVS] = lines; }
    const QStringList& GetScriptTandem() const { return m_scripts[MenuTandem]; }
    void SetScriptTandem(const QStringList& lines) { m_scripts[MenuTandem] = lines; }
    const QStringList& GetScriptUNIX() const { return m_scripts[MenuUNIX]; }
    void SetScriptUNIX(const QStringList& lines) { m_scripts[MenuUNIX] = lines; }
    const QStringList& GetScriptVMS() const { return m_scripts[MenuVMS]; }
    void SetScriptVMS(const QStringList& lines) { m_scripts[MenuVMS] = lines; }
    const QStringList& GetScriptPost() const { return m_scripts[MenuPost]; }
    void SetScriptPost(const QStringList& lines) { m_scripts[MenuPost] = lines; }
    const QStringList& GetScriptPre() const { return m_scripts[MenuPre]; }
    void SetScriptPre(const QStringList& lines) { m_scripts[MenuPre] = lines; }
    const QStringList& GetInitScriptNT() const { return m_scripts[MenuInitNT]; }
    void SetInitScriptNT(const QStringList& lines) { m_scripts[MenuInitNT] = lines; }
    const QStringList& GetInitScriptAS400() const { return m_scripts[MenuInitAS400]; }
    void SetInitScriptAS400(const QStringList& lines) { m_scripts[MenuInitAS400] = lines; }
    const QStringList& GetInitScriptMVS() const { return m_scripts[MenuInitMVS]; }
    void SetInitScriptMVS(const QStringList& lines) { m_scripts[MenuInitMVS] = lines; }
    const QStringList& GetInitScriptTandem() const { return m_scripts[MenuInitTandem]; }
    void SetInitScriptTandem(const QStringList& lines) { m_scripts[MenuInitTandem] = lines; }
    const QStringList& GetInitScriptUNIX() const { return m_scripts[MenuInitUNIX]; }
    void SetInitScriptUNIX(const QStringList& lines) { m_scripts[MenuInitUNIX] = lines; }
    const QStringList& GetInitScriptVMS() const { return m_scripts[MenuInitVMS]; }
    void SetInitScriptVMS(const QStringList& lines) { m_scripts[MenuInitVMS] = lines; }
    const QStringList& GetInitScriptPost() const { return m_scripts[MenuInitPost]; }
    void SetInitScriptPost(const QStringList& lines) { m_scripts[MenuInitPost] = lines; }
    const QStringList& GetInitScriptPre() const { return m_scripts[MenuInitPre]; }
    void SetInitScriptPre(const QStringList& lines) { m_scripts[MenuInitPre] = lines; }
    const QString& GetSealNT() const { return m_seals[PlatformNT]; }
    void SetSealNT(const QString& seal) { m_seals[PlatformNT] = seal; }
    const QString& GetSealAS400() const { return m_seals[PlatformAS400]; }
    void SetSealAS400(const QString& seal) { m_seals[PlatformAS400] = seal; }
    const QString& GetSealMVS() const { return m_seals[PlatformMVS]; }
    void SetSealMVS(const QString& seal) { m_seals[PlatformMVS] = seal; }
    const QString& GetSealTandem() const { return m_seals[PlatformTandem]; }
    void SetSealTandem(const QString& seal) { m_seals[PlatformTandem] = seal; }
    const QString& GetSealUNIX() const { return m_seals[PlatformUNIX]; }
    void SetSealUNIX(const QString& seal) { m_seals[PlatformUNIX] = seal; }
    const QString& GetSealVMS() const { return m_seals[PlatformVMS]; }
    void SetSealVMS(const QString& seal) { m_seals[PlatformVMS] = seal; }
    const QString& GetInitSealNT() const { return m_initSeals[PlatformNT]; }
    void SetInitSealNT(const QString& seal) { m_initSeals[PlatformNT] = seal; }
    const QString& GetInitSealAS400() const { return m_initSeals[PlatformAS400]; }
    void SetInitSealAS400(const QString& seal) { m_initSeals[PlatformAS400] = seal; }
    const QString& GetInitSealMVS() const { return m_initSeals[PlatformMVS]; }
    void SetInitSealMVS(const QString& seal) { m_initSeals[PlatformMVS] = seal; }
    const QString& GetInitSealTandem() const { return m_initSeals[PlatformTandem]; }
    void SetInitSealTandem(const QString& seal) { m_initSeals[PlatformTandem] = seal; }
    const QString& GetInitSealUNIX() const { return m_initSeals[PlatformUNIX]; }
    void SetInitSealUNIX(const QString& seal) { m_initSeals[PlatformUNIX] = seal; }
    const QString& GetInitSealVMS() const { return m_initSeals[PlatformVMS]; }
    void SetInitSealVMS(const QString& seal) { m_initSeals[PlatformVMS] = seal; }

    // The seals by platform.
    const QString& GetSeal(Platform platform) const { return m_seals[platform]; }
    void SetSeal(Platform platform, const QString& seal) { m_seals[platform] = seal; }
    const QString& GetInitSeal(Platform platform) const { return m_initSeals[platform]; }
    void SetInitSeal(Platform platform, const QString& seal) { m_initSeals[platform] = seal; }

    // Any of the twenty line arrays by kind.
    const QStringList& GetLines(MenuScript kind) const { return m_scripts[kind]; }
    void SetLines(MenuScript kind, const QStringList& lines) { m_scripts[kind] = lines; }

    // Derived flags.
    bool GetPreserveMenu() const { return m_bPreserveMenu; }
    bool HasHelp() const { return m_bHasHelp; }
    void SetHasHelp(bool hasHelp) { m_bHasHelp = hasHelp; }
    // Sets the preserve flag when a pre-processing line holds "{{PRESERVE_MENU".
    void UpdatePreserveFlag();

    // Fields: AddField stores a copy at the end, or at the front.
    void AddField(const scripts::CInputField& field, bool atStart = false);
    void FreeFields() { m_arrFields.clear(); }
    int GetFieldCount() const { return int(m_arrFields.size()); }
    const scripts::CInputField& GetField(int index) const { return m_arrFields.at(std::size_t(index)); }
    scripts::CInputField& GetField(int index) { return m_arrFields.at(std::size_t(index)); }
    // Copies of all fields.
    std::vector<scripts::CInputField> CreateFieldArray() const { return m_arrFields; }
    // Tag and code of every field whose tag is not empty.
    void GetFieldTags(QStringList& tags, QStringList& codes) const;
    // The distinct page names in first-seen order (with case); one empty
    // name when there is none.
    void GetFieldPages(QStringList& pages) const;
    // Deletes every field of that code.
    void RemoveControl(const QString& code);
    // Every field of that code takes the field's values; false when none has it.
    bool ReplaceField(const scripts::CInputField& field, const QString& code);
    // For each field of type "- none -": the last of `codes` equal to its
    // code gives the text of the same index as its title; that code and
    // text leave both lists.
    void ApplyLabelTexts(QStringList& codes, QStringList& texts);

    // Resolves the "#include " lines of the help text and the eighteen
    // scripts (the option's title names them), then of every field's script
    // lines (the field's title). True when all resolved; every script is
    // processed after a failure too.
    bool ExpandIncludes(const scripts::CIncludeResolver& resolver, const QString& category);

    // --- preparation (MenuDefnPrepare.cpp) ----------------------------------
    // Sets the has-code flags, gives every field coded "**" the first free
    // two-letter code (AA, AB, ...) and lists the codes of the editable list
    // fields.
    void AnalyseScripts();
    // Whether the script of that kind holds code (after AnalyseScripts; only
    // the fields, post, pre and initialization scripts are analysed).
    bool HasCode(MenuScript kind) const { return m_hasCode[std::size_t(kind)]; }
    bool HasInitScripts() const { return m_bHasInitScripts; }
    const QStringList& GetEditableListCodes() const { return m_arrEditableListCodes; }
    // Applies the controls script to the fields: "REMOVE_ALL",
    // "REMOVE_PAGE <page>", "REMOVE_CONTROL <code>" and the field blocks
    // "FIELD_AFTER++", "FIELD_BEFORE++", "FIELD_REPLACE++" ... "FIELD--".
    void ApplyControls();
    // The help text, the eighteen scripts and the fields' script lines.
    void CollectReferences(scripts::CReferenceCollector& collector) const;

private:
    std::uint32_t m_nPopup = 0;
    std::uint32_t m_nPosition = 0;
    QString m_strEnableCondition;
    QString m_strIcon;
    QString m_strTitle;
    std::uint32_t m_nEnableMode = 0;
    std::uint32_t m_bConfirm = 0;
    std::uint32_t m_bDefault = 0;
    std::uint32_t m_bDropEntry = 0;
    bool m_bHasHelp = false;
    bool m_bPreserveMenu = false;
    std::vector<scripts::CInputField> m_arrFields;
    QStringList m_arrAccess;
    std::array<QStringList, MenuScriptCount> m_scripts;
    std::array<QString, PlatformCount> m_seals;
    std::array<QString, PlatformCount> m_initSeals;
    std::array<bool, MenuScriptCount> m_hasCode {};
    bool m_bHasInitScripts = false;
    QStringList m_arrEditableListCodes;
};

} // namespace tw::customdisplay
