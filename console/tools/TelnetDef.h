#pragma once
// CTelnetDef: one telnet client definition: how the terminal program reaches
// a host (address mode 0 the program asks, 1 the address of the agent
// definition named by the agent field, 2 the address field), the protocol
// (0 telnet, 1 rlogin, 2 none), the terminal window's appearance and the
// automation dialogue of prompts and replies, one script line per element.
// Colours are 0x00BBGGRR values. The appearance flags say which appearance
// values the session hands on: bit 0 background, bit 1 bold text, bit 2
// text colour, bit 3 font, bit 4 rows, bit 5 columns.
//
// A plain value; copies are deep. The password and the dialogue's replies
// are secrets: the store keeps them encrypted in its file.

#include "console/core/LOGFONT.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace tw::tools {

class CTelnetDef {
public:
    // Every field at its default: the flags set, port 23, 24 rows of 80
    // columns, black text and red bold text on white, the OEM font "8514oem".
    CTelnetDef();

    void Assign(const CTelnetDef& other) { *this = other; }
    void Reset() { *this = CTelnetDef(); }

    bool GetBackspaceAsDelete() const { return m_backspaceAsDelete; }
    void SetBackspaceAsDelete(bool on) { m_backspaceAsDelete = on; }
    bool GetExitOnDisconnect() const { return m_exitOnDisconnect; }
    void SetExitOnDisconnect(bool on) { m_exitOnDisconnect = on; }
    bool GetHideLogo() const { return m_hideLogo; }
    void SetHideLogo(bool on) { m_hideLogo = on; }
    bool GetSensitive() const { return m_sensitive; }
    void SetSensitive(bool on) { m_sensitive = on; }

    const QString& GetAddress() const { return m_address; }
    void SetAddress(const QString& address) { m_address = address; }
    const QString& GetFolder() const { return m_folder; }
    void SetFolder(const QString& folder) { m_folder = folder; }
    const QString& GetPassword() const { return m_password; }
    void SetPassword(const QString& password) { m_password = password; }
    const QString& GetAgent() const { return m_agent; }
    void SetAgent(const QString& agent) { m_agent = agent; }
    const QString& GetTitle() const { return m_title; }
    void SetTitle(const QString& title) { m_title = title; }
    const QString& GetUserName() const { return m_userName; }
    void SetUserName(const QString& userName) { m_userName = userName; }

    const QStringList& GetAccessControl() const { return m_accessControl; }
    void SetAccessControl(const QStringList& entries) { m_accessControl = entries; }
    void AddAccessControl(const QString& entry) { m_accessControl.append(entry); }
    const QStringList& GetComment() const { return m_comment; }
    void SetComment(const QStringList& lines) { m_comment = lines; }
    void AddCommentLine(const QString& line) { m_comment.append(line); }
    const QStringList& GetDialogue() const { return m_dialogue; }
    void SetDialogue(const QStringList& lines) { m_dialogue = lines; }
    void AddDialogueLine(const QString& line) { m_dialogue.append(line); }

    std::uint32_t GetPort() const { return m_port; }
    void SetPort(std::uint32_t port) { m_port = port; }
    std::uint32_t GetProtocol() const { return m_protocol; }
    void SetProtocol(std::uint32_t protocol) { m_protocol = protocol; }
    std::uint32_t GetTerminal() const { return m_terminal; }
    void SetTerminal(std::uint32_t terminal) { m_terminal = terminal; }
    std::uint32_t GetAddressMode() const { return m_addressMode; }
    void SetAddressMode(std::uint32_t mode) { m_addressMode = mode; }
    std::uint32_t GetBackgroundColour() const { return m_backgroundColour; }
    void SetBackgroundColour(std::uint32_t colour) { m_backgroundColour = colour; }
    std::uint32_t GetBoldTextColour() const { return m_boldTextColour; }
    void SetBoldTextColour(std::uint32_t colour) { m_boldTextColour = colour; }
    std::uint32_t GetTextColour() const { return m_textColour; }
    void SetTextColour(std::uint32_t colour) { m_textColour = colour; }
    const LOGFONT& GetFont() const { return m_font; }
    void SetFont(const LOGFONT& font) { m_font = font; }
    std::uint32_t GetRows() const { return m_rows; }
    void SetRows(std::uint32_t rows) { m_rows = rows; }
    std::uint32_t GetColumns() const { return m_columns; }
    void SetColumns(std::uint32_t columns) { m_columns = columns; }
    std::uint32_t GetAppearanceFlags() const { return m_appearanceFlags; }
    void SetAppearanceFlags(std::uint32_t flags) { m_appearanceFlags = flags; }

    bool operator==(const CTelnetDef&) const = default;

    // Writes the session's parameter file for the terminal program and puts
    // its path in `path`; false when none was written. Writing it is not
    // part of this build: it says so in a "Not available" entry and answers
    // false.
    [[nodiscard]] bool WriteParameterFile(QString& path) const;

private:
    bool m_backspaceAsDelete = true;
    bool m_exitOnDisconnect = true;
    bool m_hideLogo = true;
    bool m_sensitive = true;
    QString m_address;
    QString m_folder;
    QString m_password;
    QString m_agent;
    QString m_title;
    QString m_userName;
    QStringList m_accessControl;
    QStringList m_comment;
    QStringList m_dialogue;
    std::uint32_t m_port = 23;
    std::uint32_t m_protocol = 0;
    std::uint32_t m_terminal = 0;
    std::uint32_t m_addressMode = 0;
    std::uint32_t m_backgroundColour = 0x00FFFFFF;
    std::uint32_t m_boldTextColour = 0x000000FF;
    std::uint32_t m_textColour = 0x00000000;
    LOGFONT m_font;
    std::uint32_t m_rows = 24;
    std::uint32_t m_columns = 80;
    std::uint32_t m_appearanceFlags = 0;
};

} // namespace tw::tools
