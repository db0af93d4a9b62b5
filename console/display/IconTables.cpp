// The display and menu icon tables.

#include "console/display/IconNameTable.h"

#include <iterator>

namespace tw::display {
namespace icon_tables {

// The order matters where pictures have several names, because GetName answers the first pair with
// the number: 193 gives "event_information", 387 "left", 757 "cross" and 758 "ok". An alias placed
// ahead of these would change the answer. New names must be in lower case to be found.
constexpr IconNamePair kDisplayIcons[] = {
    { u"bullet", 381 },
    { u"cross", 757 },
    { u"error", 384 },
    { u"event_error", 191 },
    { u"event_failure", 194 },
    { u"event_information", 193 },
    { u"event_success", 195 },
    { u"event_warning", 192 },
    { u"information", 193 },
    { u"led_amber", 698 },
    { u"led_blue", 696 },
    { u"led_green", 695 },
    { u"led_off", 657 },
    { u"led_purple", 697 },
    { u"led_red", 659 },
    { u"led_yellow", 658 },
    { u"left", 387 },
    { u"left_arrow", 387 },
    { u"lock", 829 },
    { u"no", 757 },
    { u"none", 386 },
    { u"ok", 758 },
    { u"person_del", 748 },
    { u"person_info", 750 },
    { u"person_mod", 749 },
    { u"person_new", 747 },
    { u"question", 389 },
    { u"question_mark", 389 },
    { u"right", 388 },
    { u"right_arrow", 388 },
    { u"smiley_blush", 703 },
    { u"smiley_cheer", 700 },
    { u"smiley_sad", 701 },
    { u"smiley_smile", 699 },
    { u"smiley_tongue", 704 },
    { u"smiley_wink", 702 },
    { u"stop", 390 },
    { u"tick", 758 },
    { u"warning", 385 },
    { u"yes", 758 },
    { u"moon", 914 },
    { u"svr_server", 1916 },
    { u"svr_workstation", 1917 },
    { u"svr_group", 1946 },
    { u"svr_windows", 1918 },
    { u"svr_as400", 1919 },
    { u"svr_vms", 1920 },
    { u"svr_linux", 1921 },
    { u"svr_aix", 1922 },
    { u"svr_hp", 1923 },
    { u"svr_ibm", 1924 },
    { u"svr_sgi", 1925 },
    { u"svr_sun", 1926 },
    { u"svr_tru64", 1927 },
    { u"svr_sles", 1928 },
    { u"svr_sap", 1929 },
    { u"svr_redhat", 1930 },
    { u"svr_vmware", 1931 },
    { u"svr_novell", 1932 },
    { u"svr_cisco", 1933 },
    { u"svr_network", 1934 },
    { u"svr_ping", 1935 },
    { u"svr_printer", 1936 },
    { u"svr_city", 1937 },
    { u"svr_mail", 1938 },
    { u"svr_apple", 1939 },
    { u"svr_orange", 1940 },
    { u"svr_pear", 1941 },
    { u"svr_wizard", 1942 },
    { u"svr_person", 1943 },
    { u"svr_sad", 1944 },
    { u"svr_cheerful", 1945 },
    { u"user", 1884 },
    { u"group", 1885 },
    { u"folder", 1886 },
    { u"file", 1907 },
    { u"file_blue", 1908 },
    { u"file_green", 1909 },
    { u"file_red", 1910 },
    { u"services", 1950 },
    { u"folder_ad", 1949 },
    { u"power", 1958 },
    { u"cpu", 1959 },
    { u"blue_user", 1960 },
    { u"blue_group", 1961 },
    { u"events", 1962 },
    { u"app", 1963 },
    { u"bolt", 1964 },
    { u"green_user", 1965 },
    { u"green_group", 1966 },
    { u"ram", 1967 },
    { u"process", 1968 },
    { u"rdp", 1969 },
    { u"share", 1970 },
    { u"device", 1971 },
    { u"driver", 1972 },
    { u"volume", 1973 },
    { u"file_box", 1974 },
    { u"box", 1975 },
    { u"file_arrow", 1976 },
    { u"rc", 1996 },
    { u"new_windows", 1998 },
};
// Adding or removing a pair stops the build until this count is changed too.
static_assert(std::size(kDisplayIcons) == 102);

// The names "cross", "tick" and "lock" have other numbers here than in the display table, while
// the user, group, folder and person pictures share theirs. A number must therefore be looked up
// in the table it came from: GetName(1888) gives "tick" here and a null string there. No number
// occurs twice, so each one leads back to its own name.
constexpr IconNamePair kMenuIcons[] = {
    { u"user", 1884 },
    { u"group", 1885 },
    { u"folder", 1886 },
    { u"cross", 1887 },
    { u"tick", 1888 },
    { u"lock", 1889 },
    { u"person_del", 748 },
    { u"person_info", 750 },
    { u"person_mod", 749 },
    { u"person_new", 747 },
    { u"properties", 1890 },
    { u"details", 437 },
    { u"alarm", 767 },
    { u"filter", 768 },
    { u"refresh", 769 },
    { u"columns", 766 },
};
static_assert(std::size(kMenuIcons) == 16);

} // namespace icon_tables

const CIconNameTable& GetDisplayIconTable()
{
    // The first call builds the table, and the language makes concurrent first calls wait for it.
    // The array has static storage, so the span kept in the table stays valid.
    static const CIconNameTable table(icon_tables::kDisplayIcons);
    return table;
}

const CIconNameTable& GetMenuIconTable()
{
    // This table has its own size cache, so a bitmap in both tables, such as 748, is read once for
    // each.
    static const CIconNameTable table(icon_tables::kMenuIcons);
    return table;
}

} // namespace tw::display
