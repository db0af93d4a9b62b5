/*
 * Builds a small proc and sys tree in a temporary folder, reads it as one snapshot and compares
 * the fields with sums worked out from the text. A second read, from a proc folder that does not
 * exist, must fail. The roots are passed in, so nothing depends on the machine's own counters.
 */
#include "platform/pdh/ProcSnapshot.h"

#include <gtest/gtest.h>

#include "testing/TempFolder.h"

namespace proc_snapshot_test {

using namespace tw::pdh;

TEST(ProcSnapshotTest, ReadsTheCountersOfEachFile)
{
    tw::testsupport::TempFolder folder("tw-proc");
    folder.write("proc/stat",
        "cpu  10 1 20 300 4 5 6 7 0 0\ncpu0 4 1 10 150 2 2 3 3 0 0\ncpu1 6 0 10 150 2 3 3 4 0 0\n"
        "intr 1 2 3\nctxt 12345\nbtime 1700000000\n");
    folder.write(
        "proc/meminfo", "MemTotal: 1000 kB\nMemAvailable: 512 kB\nCommitLimit: 2048 kB\nCommitted_AS: 256 kB\n");
    // Four devices go in, but only sda and nvme0n1 count as whole disks; loop0 is left out
    // although nothing marks it as a partition.
    folder.write("proc/diskstats",
        "   8       0 sda 100 0 800 5 50 0 400 5 0 0 0 0 0 0 0\n   8       1 sda1 90 0 700 5 40 0 300 5 0 0 0 0 0 0 0\n"
        "   7       0 loop0 1 0 8 0 0 0 0 0 0 0 0 0 0 0 0\n 259 0 nvme0n1 10 0 80 1 5 0 40 1 0 0 0 0 0 0 0\n");
    folder.makeFolder("sys/class/block/sda1");
    // This file's presence is what marks sda1 as a partition. A trailing digit in the name could
    // not, since nvme0n1 ends in one too.
    folder.write("sys/class/block/sda1/partition", "1\n");
    folder.write("proc/net/dev",
        "Inter-|   Receive |  Transmit\n face |bytes packets\n    lo: 1000 10 0 0 0 0 0 0 2000 20 0 0 0 0 0 0\n"
        "  eth0: 300 3 0 0 0 0 0 0 400 4 0 0 0 0 0 0\n");
    folder.write("proc/loadavg", "0.50 0.40 0.30 3/250 4242\n");

    auto snapshot = ReadProcSnapshot({ folder.path() / "proc", folder.path() / "sys" }, 77);
    ASSERT_TRUE(snapshot) << snapshot.status().message();
    EXPECT_EQ(snapshot->timeStamp, 77u);
    ASSERT_EQ(snapshot->cpus.size(), 3u);
    EXPECT_EQ(snapshot->cpus[0].name, "0");
    EXPECT_EQ(snapshot->cpus[2].name, "_Total");
    // From the "cpu" line: user is 10 + 1, privileged 20 + 5 + 6, idle 300 + 4. The total, 353,
    // also takes in the 7 that belongs to none of the three.
    EXPECT_EQ(snapshot->cpus[2].user, 11u);
    EXPECT_EQ(snapshot->cpus[2].privileged, 31u);
    EXPECT_EQ(snapshot->cpus[2].idle, 304u);
    EXPECT_EQ(snapshot->cpus[2].total, 353u);
    EXPECT_EQ(snapshot->contextSwitches, 12345u);
    EXPECT_EQ(snapshot->bootTime, 1700000000u);
    EXPECT_EQ(snapshot->availableBytes, 512u * 1024);
    EXPECT_EQ(snapshot->committedBytes, 256u * 1024);
    EXPECT_EQ(snapshot->commitLimit, 2048u * 1024);
    ASSERT_EQ(snapshot->disks.size(), 3u);
    EXPECT_EQ(snapshot->disks[0].name, "sda");
    EXPECT_EQ(snapshot->disks[1].name, "nvme0n1");
    // The total adds the two whole disks only: 100 + 10 reads and 400 + 40 sectors written.
    // Counting sda1 as well would count its transfers twice.
    EXPECT_EQ(snapshot->disks[2].reads, 110u);
    EXPECT_EQ(snapshot->disks[2].sectorsWritten, 440u);
    ASSERT_EQ(snapshot->interfaces.size(), 2u);
    EXPECT_EQ(snapshot->interfaces[1].name, "eth0");
    EXPECT_EQ(snapshot->interfaces[1].bytesReceived, 300u);
    EXPECT_EQ(snapshot->interfaces[1].bytesSent, 400u);
    EXPECT_EQ(snapshot->runnable, 3u);
    EXPECT_EQ(snapshot->threads, 250u);

    EXPECT_FALSE(ReadProcSnapshot({ folder.path() / "none", folder.path() / "sys" }, 0));
}

} // namespace proc_snapshot_test
