#pragma once
// The report list control's constants: styles, item masks and states,
// column flags, property ids, notification codes, hit flags, search flags
// and the parts of a cell. The values are those the control's owners and
// their saved settings know; names keep their classic prefixes.

#include <QtGlobal>

namespace tw::reports {

// Control styles.
enum : quint32 {
    RVS_SINGLESELECT = 0x0001,
    RVS_SHOWSELALWAYS = 0x0002,
    RVS_SHOWCOLORALWAYS = 0x0004,
    RVS_STRIPED = 0x0008,
    RVS_HGRID = 0x0010,
    RVS_VGRID = 0x0020,
    RVS_NOHEADER = 0x0040,
    RVS_NOSORT = 0x0080,
    RVS_DRAGOUTHIDES = 0x0100,
    RVS_TEMPLATEROW = 0x0200,
    RVS_FILLGRID = 0x0400,
    RVS_OWNERDATA = 0x0800,
    RVS_CELLFOCUS = 0x1000,
    RVS_CELLTIPS = 0x2000,
};

// Masks of CReportItem: the first five belong to the cell, the rest to the item.
enum : quint32 {
    RVIM_TEXT = 0x01,
    RVIM_COLOR = 0x02,
    RVIM_IMAGE = 0x04,
    RVIM_CHECK = 0x08,
    RVIM_BKCOLOR = 0x10,
    RVIM_PREVIEW = 0x20,
    RVIM_STATE = 0x40,
    RVIM_LPARAM = 0x80,
};

// Item states. Focus and selection are kept by the selection operations only.
enum : quint32 {
    RVIS_FOCUSED = 0x01,
    RVIS_SELECTED = 0x02,
    RVIS_BOLD = 0x04,
    RVIS_READONLY = 0x08,
    RVIS_OWNERDRAW = 0x10,
};

// Column flags: the low word is the header format (alignment in bits 0-1,
// image, string), bits 16-23 the header's flag byte, then the cell flags.
enum : quint32 {
    RVCF_ALIGNMASK = 0x0003,
    RVCF_LEFT = 0x0000,
    RVCF_RIGHT = 0x0001,
    RVCF_CENTER = 0x0002,
    RVCF_IMAGE = 0x0800, // the header item shows the column image
    RVCF_STRING = 0x4000, // the header item shows the title
    RVCF_SIZETOFIT = 0x00010000,
    RVCF_SORTSPACE = 0x00020000,
    RVCF_FIXEDWIDTH = 0x00040000,
    RVCF_SORTTIP = 0x00080000,
    RVCF_IMAGESPACE = 0x01000000,
    RVCF_CHECKSPACE = 0x02000000,
    RVCF_NOFOCUS = 0x04000000,
};

// SetProperty ids.
enum : int {
    RVP_SPACING = 1,
    RVP_CHECKSIZE = 2,
    RVP_NOITEMSTEXT = 3,
    RVP_GRIDSTYLE = 4,
    RVP_SORTTIPFORMAT = 5,
    RVP_NOTIFYMASK = 6,
    RVP_ITEMCACHE = 7,
    RVP_SEPARATOR = 8,
};

// Notification codes; code -2048 - n is sent only while bit n of the mask is set.
enum ReportNotification : int {
    RVN_FIRST = -2048,
    RVN_PREVIEWPAINT = -2048,
    RVN_LBUTTONDOWN = -2049,
    RVN_LBUTTONDBLCLK = -2050,
    RVN_ITEMSTATECHANGING = -2051,
    RVN_ITEMSTATECHANGED = -2052,
    RVN_COLUMNCLICK = -2053,
    RVN_COLUMNCHANGED = -2054,
    RVN_ITEMDELETED = -2055,
    RVN_GETDISPINFO = -2056,
    RVN_BEGINEDIT = -2057,
    RVN_ENDEDIT = -2058,
    RVN_KEYDOWN = -2059,
    RVN_DIVIDERDBLCLICK = -2060,
    RVN_RBUTTONDOWN = -2061,
    RVN_BUTTONCLICK = -2062,
    RVN_CUSTOMDRAW = -2063,
    RVN_LAST = -2063,
};

// Hit flags of HitTest.
enum : quint32 {
    RVHT_NOWHERE = 0x001,
    RVHT_ONITEMIMAGE = 0x002,
    RVHT_ONITEMCHECK = 0x004,
    RVHT_ONITEMTEXT = 0x008,
    RVHT_ONITEMPREVIEW = 0x010,
    RVHT_ONTEMPLATEROW = 0x020,
    RVHT_ABOVE = 0x100,
    RVHT_BELOW = 0x200,
    RVHT_TORIGHT = 0x400,
    RVHT_TOLEFT = 0x800,
};

// Flags of CReportFindInfo.
enum : quint32 {
    RVFI_TEXT = 0x001,
    RVFI_PARTIAL = 0x002,
    RVFI_IMAGE = 0x004,
    RVFI_CHECK = 0x008,
    RVFI_LPARAM = 0x010,
    RVFI_WRAP = 0x100,
    RVFI_UP = 0x200,
};

// Parts of a cell for GetSubItemRect.
enum : int {
    RVIR_BOUNDS = 0,
    RVIR_IMAGE = 1,
    RVIR_CHECK = 2,
    RVIR_TEXT = 3,
};

// No item or row; the template item and row.
constexpr int kNoItem = -2;
constexpr int kTemplateItem = -1;

} // namespace tw::reports
