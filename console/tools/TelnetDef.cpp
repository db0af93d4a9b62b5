/*
 * Sets a telnet definition's default font, the one default that the header's member initialisers
 * leave to code, and answers parameter file requests with a log entry and false.
 */
#include "console/tools/TelnetDef.h"

#include "console/core/LogFunctions.h"

namespace tw::tools {

CTelnetDef::CTelnetDef()
{
    m_font.lfHeight = -17;
    m_font.lfWeight = 400;
    m_font.lfCharSet = 255;
    m_font.lfOutPrecision = 1;
    m_font.lfClipPrecision = 2;
    m_font.lfQuality = 1;
    m_font.lfPitchAndFamily = 0x31;
    m_font.SetFaceName(QStringLiteral("8514oem"));
}

bool CTelnetDef::WriteParameterFile(QString&) const
{
    LogNotPartOfBuild(QStringLiteral("The telnet parameter file"));
    return false;
}

} // namespace tw::tools
