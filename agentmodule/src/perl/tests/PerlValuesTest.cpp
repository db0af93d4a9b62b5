// GoogleTest comes before perl.h, whose macros would break it.
#include <gtest/gtest.h>

#include "agentmodule/src/perl/PerlValues.h"

#include "agentmodule/src/perl/tests/EmbeddedPerl.h"

namespace tw::quenra {
namespace perl_values_test {

// GoogleTest builds the fixture anew for each test, so each test's string evals are counted from
// 1. The setup Run takes number 1, which is why the first checking Run expects "(eval 2)".
class PerlValuesTest : public ::testing::Test {
protected:
    testing::EmbeddedPerl perl;
    // Perl's macros, get_sv among them, look for a variable named my_perl on a threaded build, so
    // the member needs this exact name. It also has to stand between perl and values, since
    // members are initialised in order of declaration.
    PerlInterpreter* my_perl = perl.Interpreter();
    PerlValues values { my_perl };
};

TEST_F(PerlValuesTest, ReadsTextsIntegersAndArrays)
{
    // $#a = 4 stretches the three elements to five. Element 1 is an undefined value, while slots 3
    // and 4 have no value at all and come back from av_fetch as null; both kinds must read as the
    // empty text.
    ASSERT_EQ(perl.Run("our ($u, $n, $t) = (undef, 42, \"a\\0b\"); our @a = ('x', undef, 7); $#a = 4;"), "");
    EXPECT_EQ(values.Text(get_sv("main::u", 0)), "");
    EXPECT_EQ(values.Text(get_sv("main::n", 0)), "42");
    // The explicit length keeps the byte after the NUL in the expected text.
    EXPECT_EQ(values.Text(get_sv("main::t", 0)), std::string("a\0b", 3));
    EXPECT_EQ(values.Integer(get_sv("main::n", 0)), 42);
    EXPECT_EQ(values.Integer(get_sv("main::u", 0)), 0);
    EXPECT_EQ(values.Texts(get_av("main::a", 0)), (std::vector<std::string> { "x", "", "7", "", "" }));
}

TEST_F(PerlValuesTest, GetMagicRunsBeforeTheValueIsRead)
{
    // FETCHSIZE 2 makes the last index 1, so Texts asks for elements 0 and 1, and each gets its
    // text only when its get-magic calls FETCH with that index.
    ASSERT_EQ(perl.Run("package Told; sub TIESCALAR { bless [] } sub FETCH { 'fetched' } "
                       "package Row; sub TIEARRAY { bless [] } sub FETCHSIZE { 2 } sub FETCH { \"row$_[1]\" } "
                       "package Number; sub TIESCALAR { bless [] } sub FETCH { 41 + 1 } "
                       "package main; tie our $t, 'Told'; tie our @r, 'Row'; tie our $n, 'Number';"),
        "");
    EXPECT_EQ(values.Text(get_sv("main::t", 0)), "fetched");
    EXPECT_EQ(values.Integer(get_sv("main::n", 0)), 42);
    EXPECT_EQ(values.Texts(get_av("main::r", 0)), (std::vector<std::string> { "row0", "row1" }));
}

TEST_F(PerlValuesTest, HashesAreEmptiedOrAppendedTo)
{
    ASSERT_EQ(perl.Run("our %h = (old => 1); our %r = (old => 1);"), "");
    HV* flat = get_hv("main::h", 0);
    values.StoreFields(flat, { { "name", std::string("C$") }, { "uses", std::int64_t { 3 } } });
    const std::string longKey(100'000, 'k');
    // The first store empties the hash, so "old" is gone; this one must leave "name" and "uses" in
    // place and keep a key of 100000 bytes whole.
    values.StoreFields(flat, { { longKey, std::string("whole") } }, Fill::Append);
    values.StoreRecords(get_hv("main::r", 0), { { "share", { { "path", std::string("/srv") } } } });
    // Keys over ten characters are shown by their length to keep the message short. The long key
    // consists of the letter k and so sorts before "name".
    EXPECT_EQ(
        perl.Run("die join(',', map { length($_) > 10 ? length($_) . '=' . $h{$_} : \"$_=$h{$_}\" } sort keys %h)"),
        "100000=whole,name=C$,uses=3 at (eval 2) line 1.\n");
    EXPECT_EQ(perl.Run("die join(',', keys %r), '|', ref($r{share}), '|', $r{share}{path}"),
        "share|HASH|/srv at (eval 3) line 1.\n");
}

// A table's records read in Perl as the same records stored one by one: a
// reference to a hash of texts and integers per key, also in a tied hash.
TEST_F(PerlValuesTest, TablesAreStoredAsHashesOfRecords)
{
    // Seen copies what STORE receives into its own object. It has no FIRSTKEY, so the tied hash
    // cannot be listed and is read below by named keys.
    ASSERT_EQ(perl.Run("package Seen; sub TIEHASH { bless {} } sub CLEAR { %{ $_[0] } = () } "
                       "sub STORE { $_[0]{$_[1]} = $_[2] } "
                       "sub FETCH { $_[0]{$_[1]} } package main; our %r = (old => 1); our %a = (old => 1); "
                       "tie our %t, 'Seen';"),
        "");
    RecordTable table({ "name", "size", "note" });
    for (int i = 0; i < 3; ++i) {
        table.AddRecord("k" + std::to_string(i));
        table.AddText("n" + std::to_string(i));
        table.AddNumber(-i);
        table.AddText("");
    }
    values.StoreTable(get_hv("main::r", 0), table);
    values.StoreTable(get_hv("main::a", 0), table, Fill::Append);
    values.StoreTable(get_hv("main::t", 0), table);
    // Each key with the reference's kind and the record's fields, in order.
    const std::string check = R"(die join(',', map { my $r = $h->{$_}; "$_=" . ref($r) . ':' )"
                              R"(. join('/', map { "$_=$r->{$_}" } sort keys %$r) } sort keys %$h))";
    // Field names are sorted by the check, so "note" comes before "size" although the table
    // declares it last.
    const std::string records = "k0=HASH:name=n0/note=/size=0,k1=HASH:name=n1/note=/size=-1,"
                                "k2=HASH:name=n2/note=/size=-2";
    EXPECT_EQ(perl.Run((R"(my $h = \%r; )" + check).c_str()), records + " at (eval 2) line 1.\n");
    EXPECT_EQ(perl.Run("die join(',', sort keys %a), '|', $a{k1}{name}"), "k0,k1,k2,old|n1 at (eval 3) line 1.\n");
    EXPECT_EQ(perl.Run("die join(',', map { $t{$_}{name} } qw(k0 k1 k2)), '|', $t{k2}{size} + 0"),
        "n0,n1,n2|-2 at (eval 4) line 1.\n");
}

TEST_F(PerlValuesTest, ArraysAreEmptiedOrAppendedTo)
{
    ASSERT_EQ(perl.Run("our @a = ('old'); our @b = ('old');"), "");
    // The default Fill drops "old" from @a, while Append below keeps it in front of "y" in @b.
    values.StoreList(get_av("main::a", 0), { std::string("x"), std::int64_t { 5 } });
    values.StoreTexts(get_av("main::b", 0), { "y" }, Fill::Append);
    EXPECT_EQ(perl.Run("die \"@a|@b\""), "x 5|old y at (eval 2) line 1.\n");
}

TEST_F(PerlValuesTest, OutputsRunSetMagicOnlyWhenAsked)
{
    ASSERT_EQ(perl.Run("package Seen; sub TIESCALAR { bless [] } sub FETCH { $main::fetched } "
                       "sub STORE { $main::stored = $_[1] } package main; tie our $t, 'Seen'; our $plain;"),
        "");
    SV* tied = get_sv("main::t", 0);
    values.SetOutput(tied, std::string("quiet"));
    EXPECT_EQ(perl.Variable("main::stored"), "");
    values.SetOutput(tied, std::string("told"), Magic::Set);
    EXPECT_EQ(perl.Variable("main::stored"), "told");
    values.SetOutput(get_sv("main::plain", 0), std::int64_t { -12 });
    EXPECT_EQ(perl.Variable("main::plain"), "-12");
}

} // namespace perl_values_test
} // namespace tw::quenra
