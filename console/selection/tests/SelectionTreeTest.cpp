// The selection trees' placement rules on the model: golden dumps of the
// edge rows, and the search by halves checked against the scan from the top
// over many random fills.

#include "console/selection/SelectionTree.h"
#include "console/selection/SelectionNodes.h"
#include "console/selection/tests/TreeDump.h"
#include "console/ui/core/TreeItemModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace tw::selection {
namespace selection_tree_test {

using test::Dump;
using test::Lines;

// Sets every field by hand, for the trees whose entries bring their own kind and image and for
// entries from a mapping.
SelectionEntry Entry(
    const char* title, const char* path, std::uint32_t source, std::uint16_t kind, std::uint32_t index, int image)
{
    return { QString::fromUtf8(title), QString::fromUtf8(path), source, kind, index, image };
}

// The low four bits tell the type of the source and the high word numbers the mapping. The number
// turns up again in the top folder's data: 1 here gives 0001FFFE, and 2 for the user below gives
// 0002FFFD.
constexpr std::uint32_t kLibrarySource = (1U << 16) | kMappedLibrarySource;
constexpr std::uint32_t kUserSource = (2U << 16) | kMappedUserSource;

// Kind and image stay 0 because FillSorted takes them from the tree's category and from its
// argument: in the Alarms tree index 1 becomes 000A0001.
SelectionEntry Own(const char* title, const char* path, std::uint32_t index)
{
    return { QString::fromLatin1(title), QString::fromLatin1(path), 0, 0, index, 0 };
}

class SelectionTreeTest : public ::testing::Test {
protected:
    ui::TreeItemModel m_model;
    // Checks the model's consistency at each change it signals and aborts on a violation. It takes
    // the model's address and so is declared after it.
    QAbstractItemModelTester m_tester { &m_model, QAbstractItemModelTester::FailureReportingMode::Fatal };
};

TEST_F(SelectionTreeTest, TheAlarmsTreeSortsByTitleIgnoringCaseAndStripsTheSortPrefixes)
{
    SelectionTree tree(m_model, kAlarmsCategory);
    // The first part of a path is the library, the others are nested folders. Titles directly in a
    // library come before its folders, so "beta" stands above "A" although it sorts after it.
    // "{2}Zeta" is placed with its prefix and shown as "Zeta".
    tree.FillSorted({ Own("beta", "Own Library", 0), Own("Alpha", "Own Library\\A", 1),
                        Own("Alpha", "Own Library\\B", 1), Own("Gamma", "Own Library\\{2}Zeta", 2) },
        kAlarmImage, true);
    EXPECT_EQ(Dump(m_model),
        (test::Lines({ "Own Library|92|0000FFFC", "  Help|62|000AFFFB", "  Edit|50|000AFFFF", "  beta|38|000A0000",
            "  A|44|0000FFFC", "    Alpha|38|000A0001", "  B|44|0000FFFC", "    Alpha|38|000A0001",
            "  Zeta|44|0000FFFC", "    Gamma|38|000A0002" })));
}

TEST_F(SelectionTreeTest, EditAndHelpFollowTheRightsAndTheKind)
{
    struct Case {
        int category;
        bool canEdit;
        SelectionEntries entries;
        std::initializer_list<const char*> dump;
    };
    const Case cases[] = {
        // Without right 11 the Alarms tree keeps its "Help", even without alarms.
        { kAlarmsCategory, false, {}, { "Own Library|92|0000FFFC", "  Help|62|000AFFFB" } },
        // A Reports tree without entries and without right 14 has no "Own Library".
        { kReportsCategory, false, {}, {} },
        { kReportsCategory, true, {}, { "Own Library|92|0000FFFC", "  Edit|50|0006FFFF" } },
        { kReportsCategory, false, { Own("Weekly", "Own Library", 0) },
            { "Own Library|92|0000FFFC", "  Help|62|0006FFFB", "  Weekly|40|00060000" } },
        // Entries without a path go to the top of the root in their order.
        { kTasksCategory, false, { Own("zero", "", 0), Own("One", "", 1), Own("Two", "Own Library", 2) },
            { "One|32|00070001", "zero|32|00070000", "Own Library|92|0000FFFC", "  Two|32|00070002" } },
    };
    // The cases share the model, so each one also checks that nothing of the case before is left.
    for (const Case& c : cases) {
        SelectionTree tree(m_model, c.category);
        // FillSorted gives this image to the ordinary entries; "Edit" and "Help" bring their own.
        const int image = c.category == kAlarmsCategory ? kAlarmImage
            : c.category == kReportsCategory            ? kReportImage
                                                        : kTaskImage;
        tree.FillSorted(c.entries, image, c.canEdit);
        EXPECT_EQ(Dump(m_model), Lines(c.dump)) << c.category << " " << c.canEdit;
    }
}

TEST_F(SelectionTreeTest, FoldersSortByTheirPrefixedNamesAndByTheTypeOfTheirSource)
{
    SelectionTree tree(m_model, kFiltersCategory);
    // The name "Shared" comes from three sources and makes three folders, since a folder is
    // matched by name and type. "{002}Zeta" and "{2}Zeta" are two folders too, as they are
    // compared before the prefix goes. The entry without a title makes the folder "Empty" and no
    // row in it.
    tree.FillSorted({ Own("a", "Own Library\\{5}Alpha", 0), Own("b", "Own Library\\{2}Zeta", 1),
                        Own("c", "Own Library\\{002}Zeta", 2), Own("d", "Own Library\\+Special+", 3),
                        Own("e", "Own Library\\+Special+\\Inner", 4), Own("f", "Own Library\\+Special+", 5),
                        Entry("g", "Shared", kLibrarySource, 0, 0, 0), Entry("h", "Shared", 0, 0, 1, 0),
                        Entry("i", "Shared", kUserSource, 0, 0, 0), Entry("", "Empty", kLibrarySource, 0, 0, 0) },
        kFilterImage, false);
    // Folders are ordered by their low word first: FFFC for own, FFFD for a user, FFFE for a
    // library, so "Empty" comes after two of the "Shared". Within one type the text decides:
    // "+Special+" has lost its plus signs and comes before "{", then "{002}", "{2}" and "{5}",
    // which puts Zeta above Alpha.
    EXPECT_EQ(Dump(m_model),
        (test::Lines({ "Own Library|92|0000FFFC", "  Special|80|0000FFFC", "    d|12|00050003", "    f|12|00050005",
            "    Inner|44|0000FFFC", "      e|12|00050004", "  Zeta|44|0000FFFC", "    c|12|00050002",
            "  Zeta|44|0000FFFC", "    b|12|00050001", "  Alpha|44|0000FFFC", "    a|12|00050000", "Shared|92|0000FFFC",
            "  h|12|00050001", "Shared|52|0002FFFD", "  i|12|00050000", "Empty|44|0001FFFE", "Shared|44|0001FFFE",
            "  g|12|00050000" })));
}

TEST_F(SelectionTreeTest, AMarkedTopFolderIsFoundAgainUnderItsOwnName)
{
    // At the top a folder keeps its plus signs, and the next entry of the
    // same source goes into the same folder.
    SelectionTree tree(m_model, kFavoritesCategory);
    // Below the top the plus signs are stripped and turn into the marked image, 80 for "Inner".
    // The top folder keeps them in its text and has the ordinary image 92, so the second and third
    // entry must look it up as "+Work+".
    tree.FillFavourites({ Entry("one", "+Work+", 0, kCustomDisplayNode, 1, kCustomDisplayImage),
        Entry("two", "+Work+", 0, kCustomDisplayNode, 2, kCustomDisplayImage),
        Entry("deep", "+Work+\\+Inner+", 0, kCustomDisplayNode, 4, kCustomDisplayImage) });
    EXPECT_EQ(Dump(m_model),
        (test::Lines({ "+Work+|92|0000FFFC", "  one|10|00040001", "  two|10|00040002", "  Inner|80|0000FFFC",
            "    deep|10|00040004" })));
}

TEST_F(SelectionTreeTest, AnEntryIsFoundByItsTitleBelowItsLibraryOnly)
{
    using namespace Qt::StringLiterals;
    SelectionTree tree(m_model, kAlarmsCategory);
    // "Disk" and "disk" differ in case alone and lie at different depths, so a search that ignored
    // case could return the wrong one. The flag puts an "Edit" into the tree, which the search
    // then has to pass over.
    tree.FillSorted({ Own("Disk", "Own Library\\Servers", 0), Own("disk", "Own Library", 1),
                        Entry("Mapped", "Shared", kLibrarySource, 0, 2, kAlarmImage) },
        kAlarmImage, true);
    struct Case {
        const char* library;
        const char* title;
        QStringList path; // empty: not found
    };
    const Case cases[] = {
        { "Own Library", "Disk", { u"Own Library"_s, u"Servers"_s, u"Disk"_s } },
        { "Own Library", "disk", { u"Own Library"_s, u"disk"_s } },
        { "Own Library", "Mapped", {} },
        { "Shared", "Mapped", { u"Shared"_s, u"Mapped"_s } },
        // The pinned nodes and the folders are not definitions.
        { "Own Library", "Edit", {} },
        { "Own Library", "Help", {} },
        { "Own Library", "Servers", {} },
        { "Nowhere", "Disk", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.library) + " / " + c.title);
        // A title that is not found must give an invalid index, which an empty path stands for in
        // the table.
        EXPECT_EQ(tree.FindEntry(QString::fromUtf8(c.library), QString::fromUtf8(c.title)),
            c.path.isEmpty() ? QModelIndex() : test::FindNode(m_model, c.path));
    }
}

TEST_F(SelectionTreeTest, TheDisplaysTreeKeepsItsOrderFiltersEditByKindAndMarksSavedFolders)
{
    SelectionTree tree(m_model, kDisplaysCategory);
    // The titles come in an order unlike the expected one: "alpha" goes above the earlier "Zulu"
    // because case is ignored, and "Loose", the last entry, goes to the very top because a title
    // without a path stands before the folders.
    const SelectionEntries entries {
        Entry("Zulu", "Own Library", 0, kCustomDisplayNode, 0, kCustomDisplayImage),
        Entry("alpha", "Own Library", 0, kCustomDisplayNode, 1, kCustomDisplayImage),
        Entry("Edit", "Own Library", 0, kCustomDisplayNode, kEditIndex, kEditImage),
        Entry("Help", "Own Library", 0, kCustomDisplayNode, kHelpIndex, kHelpImage),
        Entry("Ping", "KOR Library", 0, kBuiltInDisplayNode, 5, kPingImage),
        Entry("Weekly disks", "Own Library\\Saved\\Weekly", 0, kSavedDisplayNode, 0, kSavedDisplayImage),
        Entry("Edit", "Own Library\\Saved", 0, kSavedDisplayNode, kEditIndex, kEditImage),
        Entry("Loose", "", 0, kCustomDisplayNode, 2, kCustomDisplayImage),
    };
    // The predicate admits "Edit" for saved displays alone. The custom displays' "Edit" is
    // dropped, while their "Help" stays, as the predicate has no say in it.
    tree.FillInOrder(entries, [](std::uint16_t kind) { return kind == kSavedDisplayNode; });
    EXPECT_EQ(Dump(m_model),
        (test::Lines({ "Loose|10|00040002", "KOR Library|96|0000FFFC", "  Ping|72|00020005", "Own Library|92|0000FFFC",
            "  Help|62|0004FFFB", "  alpha|10|00040001", "  Zulu|10|00040000", "  Saved|66|0000FFFC",
            "    Edit|50|0001FFFF", "    Weekly|44|0000FFFC", "      Weekly disks|2|00010000" })));
}

TEST_F(SelectionTreeTest, AFillChangesTheModelByInsertionsOnlyAndStripsWithOneChangePerFolder)
{
    SelectionTree tree(m_model, kTasksCategory);
    // The first fill leaves rows behind, so that the second has something to replace; the spies
    // are set up in between and see the second fill alone.
    tree.FillSorted({ Own("a", "Own Library\\{1}X", 0) }, kTaskImage, false);
    QSignalSpy reset(&m_model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&m_model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&m_model, &QAbstractItemModel::dataChanged);
    tree.FillSorted({ Own("a", "Own Library\\{1}X", 0), Own("b", "Own Library\\{2}Y", 1) }, kTaskImage, false);
    EXPECT_EQ(reset.count(), 0);
    // Five rows: "Own Library", "{1}X" with "a" and "{2}Y" with "b". The two changes are the
    // removal of the prefixes from X and Y; "Own Library" has none and signals nothing.
    EXPECT_EQ(inserted.count(), 5);
    EXPECT_EQ(changed.count(), 2);
}

// The placement as the scan from the top finds it, on a plain tree.
struct ReferenceNode {
    QString text;
    int image = 0;
    std::uint32_t data = 0;
    // Held by pointer so that a node keeps its address when its parent's list grows or shifts;
    // InsertUnderFolders walks down by such addresses.
    std::vector<std::unique_ptr<ReferenceNode>> children;
};

// An independent model of the placement rules, slow and simple: it scans the siblings from the top
// where the real tree searches by halves. A change of the rules has to be made in both. Strip
// comes last, since placing and finding folders need the prefixes.
class ReferenceTree {
public:
    explicit ReferenceTree(int category)
        : m_category(category)
    {
    }

    ReferenceNode* InsertSorted(ReferenceNode& parent, const QString& text, int image, std::uint32_t data)
    {
        auto& children = parent.children;
        // The end of the list is the default, and the empty branch for the favourites below keeps
        // it: that tree stays in the order of its entries.
        std::size_t row = children.size();
        const auto greater
            = [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) > 0; };
        if (m_category == kFavoritesCategory) {
        } else if (children.empty()) {
            row = 0;
        } else if (LowWord(data) == kEditIndex) {
            // "Edit" goes to the top, or to the second row if "Help" is already there. "Help"
            // itself always takes row 0, so the two end up as Help, Edit whichever comes first.
            row = children.front()->text == QLatin1StringView("Help") ? 1 : 0;
        } else if (LowWord(data) == kHelpIndex) {
            row = 0;
        } else {
            const bool folder = IsFolder(data);
            const auto key = [](const ReferenceNode& node) {
                // Low word in decimal, then the name: an own folder A gives "65532 A" and a
                // library's gives "65534 A". The folders' low words all have five digits, so
                // comparing them as text orders them like numbers. For titles the key is not used.
                return QStringLiteral("%1 %2").arg(LowWord(node.data)).arg(node.text);
            };
            const QString newKey = QStringLiteral("%1 %2").arg(LowWord(data)).arg(text);
            bool any = false;
            std::size_t lastLeaf = 0;
            bool found = false;
            for (std::size_t i = 0; i < children.size() && !found; ++i) {
                const ReferenceNode& child = *children[i];
                // Titles and folders are placed among their own sort alone; the other sort is
                // skipped and does not end the scan.
                if (IsFolder(child.data) != folder)
                    continue;
                any = true;
                if (!folder)
                    lastLeaf = i;
                // The first greater sibling marks the place. Equal ones are passed, so of two
                // texts that differ in case alone the later one goes below.
                if (folder ? greater(key(child), newKey) : greater(child.text, text)) {
                    row = i;
                    found = true;
                }
            }
            // With no sibling of its sort a folder goes to the end and a title to the top. If none
            // was greater, the folder again goes to the end, but the title goes right after the
            // last title, which keeps titles above folders.
            if (!any)
                row = folder ? children.size() : 0;
            else if (!found)
                row = folder ? children.size() : lastLeaf + 1;
        }
        // The swap needs the plain folder image as well as the name: a marked "+Saved+" folder
        // keeps its own image.
        if (m_category == kDisplaysCategory && text == QLatin1StringView("Saved") && image == kFolderImage)
            image = kSavedFolderImage;
        auto node = std::make_unique<ReferenceNode>(ReferenceNode { text, ListIndex(image), data, {} });
        ReferenceNode* made = node.get();
        children.insert(children.begin() + std::ptrdiff_t(row), std::move(node));
        return made;
    }

    // Walks down the path, makes the folders that are missing and puts the title into the last
    // one.
    void InsertUnderFolders(
        const QStringList& components, const QString& title, std::uint32_t data, int image, std::uint32_t source)
    {
        ReferenceNode* parent = &root;
        for (int depth = 0; depth < components.size(); ++depth) {
            QString name = components[depth];
            // Marks count below the top alone: "+Special+" becomes "Special" before the lookup, so
            // the next entry with that path finds the same folder. The size check keeps a single
            // "+" from passing as both ends.
            const bool marked = depth > 0 && name.size() >= 2 && name.startsWith(u'+') && name.endsWith(u'+');
            if (marked)
                name = name.mid(1, name.size() - 2);
            // Just the top folder knows its source; the folders below it are of type 0, even in a
            // mapped library.
            const int type = depth == 0 ? int(source & 0xF) : 0;
            const std::uint16_t low = type == 1 ? kMappedUserFolder : type == 2 ? kMappedLibraryFolder : kOwnFolder;
            ReferenceNode* found = nullptr;
            for (const auto& child : parent->children) {
                // The comparison heeds case, so "A" and "a" become two folders, although the order
                // between them ignores case.
                if (child->text == name && FolderType(child->data) == type) {
                    found = child.get();
                    break;
                }
            }
            if (found == nullptr) {
                int folderImage = marked ? kMarkedFolderImage : kFolderImage;
                if (depth == 0)
                    folderImage = type == 1                        ? kMappedUserImage
                        : type == 2                                ? kFolderImage
                        : name == QLatin1StringView("KOR Library") ? kLibraryFolderImage
                                                                   : kOwnFolderImage;
                // An own folder has high word 0. For kLibrarySource the shift gives 1, which makes
                // 0001FFFE.
                const std::uint16_t high = depth == 0 && type != 0 ? std::uint16_t(source >> 16) : 0;
                found = InsertSorted(*parent, name, folderImage, NodeData(high, low));
            }
            parent = found;
        }
        // An entry without a title still leaves its folders behind.
        if (!title.isEmpty())
            InsertSorted(*parent, title, image, data);
    }

    void Strip(ReferenceNode& parent)
    {
        for (const auto& child : parent.children) {
            if (!IsFolder(child->data))
                continue;
            QString& text = child->text;
            // Exactly one or three characters between the braces are removed: "{2}Zeta" has its
            // brace at 2 and "{002}Zeta" at 4, and both become "Zeta". A name such as "{12}Zeta"
            // stays as it is. The characters are not checked for being digits.
            if (text.startsWith(u'{') && text.size() > 2 && text[2] == u'}')
                text = text.mid(3);
            else if (text.startsWith(u'{') && text.size() > 4 && text[4] == u'}')
                text = text.mid(5);
            Strip(*child);
        }
    }

    QStringList Dump() const
    {
        QStringList lines;
        dump(root, 0, lines);
        return lines;
    }

    ReferenceNode root;

private:
    void dump(const ReferenceNode& parent, int depth, QStringList& lines) const
    {
        for (const auto& child : parent.children) {
            // Has to match the format of the model's dump to the letter, as the two lists are
            // compared as text: two spaces for each depth, and the data in eight capital digits,
            // 0004FFFB for 4FFFB.
            lines.append(QStringLiteral("%1%2|%3|%4")
                             .arg(QString(depth * 2, QLatin1Char(' ')), child->text)
                             .arg(child->image)
                             .arg(QString::number(child->data, 16).toUpper().rightJustified(8, QLatin1Char('0'))));
            dump(*child, depth + 1, lines);
        }
    }

    int m_category;
};

// The same seed gives the same entries, so a failing seed can be run again. The order of the draws
// is part of that: an added or moved draw changes what each seed stands for.
SelectionEntries RandomEntries(std::mt19937& random, std::size_t count)
{
    // Pairs that differ in case test ties, and the empty title makes folders alone.
    static const char* const titles[]
        = { "alpha", "Alpha", "beta", "Beta", "Edit", "Help", "gamma", "Zed", "zulu", "_x", "Mid", "mid", "" };
    static const char* const ownPaths[] = { "Own Library", "Own Library\\A", "Own Library\\a", "Own Library\\+Special+",
        "Own Library\\{2}Zeta", "Own Library\\{5}Alpha", "Own Library\\A\\Deep", "KOR Library", "" };
    // "Own Library" as a mapped name must not be merged with the own folder of that name, since
    // their types differ.
    static const char* const mappedPaths[] = { "Lib", "Lib\\Sub", "Lib\\sub", "Usr", "Own Library" };
    SelectionEntries entries;
    for (std::size_t i = 0; i < count; ++i) {
        // About a third of the entries come from a mapping.
        const bool mapped = random() % 3 == 0;
        SelectionEntry entry;
        entry.title = QString::fromLatin1(titles[random() % std::size(titles)]);
        entry.index = std::uint32_t(i);
        if (mapped) {
            const char* path = mappedPaths[random() % std::size(mappedPaths)];
            entry.path = QString::fromLatin1(path);
            entry.source = path[0] == 'U' ? kUserSource : kLibrarySource;
            // Mapped entries with these titles become the pinned nodes. Own entries with the same
            // titles keep their running index and are placed like any other title, so both uses of
            // the words are covered.
            if (entry.title == QLatin1StringView("Help"))
                entry.index = kHelpIndex;
            else if (entry.title == QLatin1StringView("Edit"))
                entry.index = kEditIndex;
        } else {
            entry.path = QString::fromLatin1(ownPaths[random() % std::size(ownPaths)]);
        }
        entry.kind = kCustomDisplayNode;
        entry.image = entry.index == kEditIndex ? kEditImage
            : entry.index == kHelpIndex         ? kHelpImage
                                                : kCustomDisplayImage;
        entries.push_back(entry);
    }
    return entries;
}

TEST_F(SelectionTreeTest, TheSearchByHalvesFindsThePlaceOfTheScanFromTheTop)
{
    for (unsigned seed = 1; seed <= 200; ++seed) {
        std::mt19937 random(seed);
        // Between 1 and 60 entries, drawn from the same generator as the entries themselves.
        const SelectionEntries entries = RandomEntries(random, 1 + random() % 60);

        // The five definition trees' fill: sorted by title with case.
        SelectionTree sorted(m_model, kAlarmsCategory);
        // The flag alternates with the seed, so both forms of the fill are compared; the reference
        // adds its "Edit" under the same condition.
        sorted.FillSorted(entries, kAlarmImage, seed % 2 == 0);
        SelectionEntries byTitle = entries;
        // Stable, so entries with equal titles keep the order in which they were drawn; otherwise
        // their rows could be swapped against the tree's.
        std::stable_sort(byTitle.begin(), byTitle.end(),
            [](const SelectionEntry& a, const SelectionEntry& b) { return a.title < b.title; });
        ReferenceTree sortedReference(kAlarmsCategory);
        std::size_t top = 0;
        for (const SelectionEntry& entry : byTitle) {
            const int image = entry.index == kHelpIndex ? kHelpImage
                : entry.index == kEditIndex             ? kEditImage
                                                        : kAlarmImage;
            if (!entry.path.isEmpty())
                sortedReference.InsertUnderFolders(entry.path.split(u'\\'), entry.title,
                    NodeData(kAlarmNode, std::uint16_t(entry.index)), image, entry.source);
        }
        // Entries without a path form a pass of their own after the folders are built. They go to
        // rows 0, 1, 2 and so on in title order, past InsertSorted, because here they stand at the
        // top in sequence and are not placed by comparison.
        for (const SelectionEntry& entry : byTitle) {
            if (entry.path.isEmpty()) {
                auto& children = sortedReference.root.children;
                children.insert(children.begin() + std::ptrdiff_t(top++),
                    std::make_unique<ReferenceNode>(ReferenceNode {
                        entry.title, ListIndex(kAlarmImage), NodeData(kAlarmNode, std::uint16_t(entry.index)), {} }));
            }
        }
        // The pinned nodes come after the entries, as each takes its place at the top of the rows
        // already there. The call also makes "Own Library" if no entry has done so.
        if (seed % 2 == 0)
            sortedReference.InsertUnderFolders({ QStringLiteral("Own Library") }, QStringLiteral("Edit"),
                NodeData(kAlarmNode, kEditIndex), kEditImage, 0);
        sortedReference.InsertUnderFolders(
            { QStringLiteral("Own Library") }, QStringLiteral("Help"), NodeData(kAlarmNode, kHelpIndex), kHelpImage, 0);
        sortedReference.Strip(sortedReference.root);
        // Stops at the first difference; the seed in the message reproduces it.
        ASSERT_EQ(Dump(m_model), sortedReference.Dump()) << "sorted, seed " << seed;

        // The Displays tree's fill: in the entries' order.
        SelectionTree inOrder(m_model, kDisplaysCategory);
        // Every kind may be edited here, so no "Edit" is dropped and the reference needs no
        // filter.
        inOrder.FillInOrder(entries, [](std::uint16_t) { return true; });
        ReferenceTree inOrderReference(kDisplaysCategory);
        for (const SelectionEntry& entry : entries) {
            const std::uint32_t data = NodeData(entry.kind, std::uint16_t(entry.index));
            // Unlike in the sorted fill, an entry without a path is placed by comparison among the
            // root's rows, at its turn in the order of the entries.
            if (entry.path.isEmpty())
                inOrderReference.InsertSorted(inOrderReference.root, entry.title, entry.image, data);
            else
                inOrderReference.InsertUnderFolders(
                    entry.path.split(u'\\'), entry.title, data, entry.image, entry.source);
        }
        inOrderReference.Strip(inOrderReference.root);
        ASSERT_EQ(Dump(m_model), inOrderReference.Dump()) << "in order, seed " << seed;
    }
}

} // namespace selection_tree_test
} // namespace tw::selection
