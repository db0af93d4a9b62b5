// Refilling a definitions manager's list over 10,000 include files after a
// change (RefreshList: the kind's entries, the model, the sort by title and
// the column sizes), compared with the include files' own list model given
// the same entries under a list sorted by title and sized the same way.

#include "console/definitions/DefinitionLocks.h"
#include "console/definitions/IncludeFiles.h"
#include "console/definitions/IncludeFilesModel.h"
#include "console/definitions/ManagerServices.h"
#include "console/definitions/ui/CDefinitionsManagerDlg.h"

#include "console/base/Clock.h"
#include "console/connections/tests/CommsPreferencesHolder.h"
#include "console/core/SessionPrivileges.h"
#include "console/core/tests/SilentBoxes.h"
#include "console/definitions/DefinitionServices.h"
#include "console/ui/CColorListCtrl.h"
#include "testing/GuiBenchRatios.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tw;
using namespace tw::definitions;

// Besides the size of the store, this is the modulus that spreads the titles in Fixture. A new
// value must not be a multiple of 7919, or titles would repeat, and must stay small enough for i *
// 7919 to fit an int. Above 100,000 entries the five-digit padding would no longer keep text order
// equal to number order.
constexpr int kEntries = 10000;

// The include files as a manager's kind, without locks.
class IncludeFilesKind final : public DefinitionsManagerKind {
public:
    explicit IncludeFilesKind(CIncludeFiles& files)
        : m_files(files)
    {
    }
    CDefinitionList& Store() override { return m_files; }
    int GetKindNumber() const override { return 10; }
    QString GetWindowTitle(bool) const override { return QStringLiteral("Include Files"); }
    std::optional<QString> GetFolderColumn() const override { return std::nullopt; }
    QString GetColumnTitles() const override { return QStringLiteral("Size"); }
    int GetBitmapId() const override { return 0; }
    // Entry i fills position i of the titles, details and item data, so the three lists must grow
    // together. No folders are added, in keeping with GetFolderColumn returning no column.
    void ListEntries(ManagerEntries& entries) const override
    {
        const std::vector<CIncludeFile>& files = m_files.GetEntries();
        entries.titles.reserve(qsizetype(files.size()));
        entries.details.reserve(qsizetype(files.size()));
        for (std::size_t i = 0; i < files.size(); ++i) {
            entries.titles.append(files[i].GetTitle());
            entries.details.append(QStringLiteral("%1 lines").arg(files[i].GetLines().size()));
            entries.itemData.append(qint64(i));
        }
    }
    bool CanCreate() const override { return true; }
    bool CanDelete() const override { return true; }
    bool CanImport() const override { return true; }
    bool CanEdit() const override { return true; }
    bool CanTest() const override { return false; }
    bool UsesLocks() const override { return false; }
    // From here down the operations do nothing or report failure, since the benchmark only changes
    // the store directly and refills the list. A benchmark that saved or copied through the dialog
    // would need real versions.
    void CopyEntry(const QString&, const QString&) override { }
    void DeleteEntries(const QStringList&) override { }
    bool OnSelected(const QString&) override { return true; }
    std::unique_ptr<CDefinitionList> ReadStored(QString&) override { return nullptr; }
    void RemoveEntry(CDefinitionList&, const QString&) override { }
    void PutEntry(const CDefinitionList&, const QString&, CDefinitionList&) override { }
    void Assign(CDefinitionList&, const CDefinitionList&) override { }
    void Reloaded() override { }
    bool StoreMapped(const QStringList&, QString&) override { return false; }
    void Stored() override { }

private:
    CIncludeFiles& m_files;
};

// Grants every request and never reports a change made elsewhere, so no refill waits for or reacts
// to another console.
class NoLocks final : public DefinitionLocks {
public:
    LockReply Take(std::uint32_t, const QString&, const QString&) override
    {
        return { LockReply::Status::Granted, {}, {} };
    }
    void Release(std::uint32_t, const QString&, const QString&) override { }
    void Force(std::uint32_t, const QString&, const QString&) override { }
    void MarkChange(std::uint32_t, const QString&) override { }
    bool HasChanged(std::uint32_t, const QString&) override { return false; }
};

class AllPrivileges final : public shell::SessionPrivileges {
public:
    bool HasPrivilege(shell::Privilege) const override { return true; }
};

// Returns at once, so that no pause requested through it can add to the measured time.
class NoPause final : public UiPause {
public:
    void Pause(std::chrono::milliseconds) override { }
};

struct Fixture {
    Fixture()
    {
        for (int i = 0; i < kEntries; ++i) {
            CIncludeFile file;
            // 7919 shares no factor with 10,000, so the products run through every number from 0
            // to 9999 once, in scattered order: i = 0, 1, 2 gives 00000, 07919, 05838. The titles
            // are thus unique, and the sort has real work to do. Zero padding makes their text
            // order the same as their number order.
            file.SetTitle(QStringLiteral("Include file %1").arg((i * 7919) % kEntries, 5, 10, QLatin1Char('0')));
            // Lengths cycle from 1 to 40 lines: i = 39 gives 40 and i = 40 gives 1 again. The size
            // column therefore holds varied values.
            file.SetLines(QStringList(i % 40 + 1, QStringLiteral("print 1;")));
            files.Add(file);
        }
    }
    // The change before each refill: one entry gains a line.
    void Change(int round)
    {
        // The entry is copied, changed and handed back through Update under its unchanged title,
        // so the number of rows and their titles stay the same. The remainder wraps the round, so
        // round 10,000 returns to entry 0 however many iterations the benchmark runs.
        CIncludeFile file = files.GetEntries().at(std::size_t(round % kEntries));
        file.AddLine(QStringLiteral("print 2;"));
        files.Update(file.GetTitle(), file);
    }

    // Members are built in this order: services takes comms, and files takes services. Reordering
    // them would pass on objects not yet constructed.
    connections::testing::CommsPreferencesHolder comms;
    CDefinitionServices services { systemClock(), comms };
    CIncludeFiles files { services };
    NoLocks locks;
    AllPrivileges privileges;
    tw::test::SilentBoxes boxes;
    NoPause pause;
};

void BM_ManagerRefreshList(benchmark::State& state)
{
    Fixture f;
    IncludeFilesKind kind(f.files);
    const CDefinitionsManagerDlg::Context context { { f.locks, f.privileges, f.boxes, f.pause, nullptr, nullptr,
        QStringLiteral("bench") } };
    CDefinitionsManagerDlg dialog(nullptr, kind, ManagerOwner {}, false, context);
    dialog.show();
    int round = 0;
    for (auto _ : state) {
        // The change is timed along with the refill, but the baseline makes the same change in its
        // own loop, so both sides carry that cost. Building the fixture and showing the dialog
        // stay outside the loop.
        f.Change(round++);
        dialog.RefreshList();
        benchmark::DoNotOptimize(dialog.List()->model()->rowCount());
    }
    state.counters["rows"] = double(dialog.List()->model()->rowCount());
}

// Baseline: the include files' own model under a list sorted by title and
// sized to its contents.
void BM_IncludeFilesModelRefill(benchmark::State& state)
{
    Fixture f;
    IncludeFilesModel model;
    ui::CColorListCtrl list;
    list.SetSourceModel(&model);
    list.show();
    int round = 0;
    for (auto _ : state) {
        f.Change(round++);
        // The steps follow those of a manager refresh: new entries first, then the sort, then the
        // column widths. Leaving one out would make the baseline cheaper and distort the ratio.
        model.setEntries(f.files.GetEntries());
        list.SortByFirstColumn();
        list.AutoSizeColumns();
        benchmark::DoNotOptimize(list.model()->rowCount());
    }
}

BENCHMARK(BM_ManagerRefreshList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IncludeFilesModelRefill)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The names are plain strings that the compiler does not check, so they must match the
    // registered functions exactly. The measured benchmark comes first and its baseline second; a
    // ratio of 1.5 corresponds to 15 ms against 10 ms.
    static constexpr tw::testsupport::BenchRatio kRatios[] = {
        { "BM_ManagerRefreshList", "BM_IncludeFilesModelRefill", 1.5 },
    };
    return tw::testsupport::RunGuiBenchmarksWithRatios(argc, argv, kRatios);
}
