// The file layer on the real disk: what a read finds, and the limit on it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/file_system.h"
#include "tests/temp_folder.h"

using namespace vella;
using vella::testing::TempFolder;

TEST(FileSystem, ReadTellsAMissingFileFromOneThatCannotBeRead) {
    TempFolder tmp;
    std::ofstream(tmp.file("plain")) << "bytes";
    std::ofstream(tmp.file("big")) << std::string(2000, 'x');
    std::ofstream(tmp.file("locked")) << "secret progress";
    ::chmod(tmp.file("locked").c_str(), 0);
    std::filesystem::create_directory(tmp.file("folder"));
    ASSERT_EQ(::mkfifo(tmp.file("pipe").c_str(), 0600), 0);

    struct Case {
        std::string path;
        size_t limit;
        FileRead::Status status;
        const char* why;  // part of the reason, or the bytes read
    };
    std::vector<Case> cases = {
        {tmp.file("plain"), 100, FileRead::Status::Read, "bytes"},
        {tmp.file("plain"), 5, FileRead::Status::Read, "bytes"},
        {tmp.file("nothing"), 100, FileRead::Status::Missing, "no such file"},
        {tmp.file("plain/under"), 100, FileRead::Status::Missing, "no such file"},
        {tmp.file("folder"), 100, FileRead::Status::Unreadable, "not a file"},
        {tmp.file("big"), 1999, FileRead::Status::Unreadable, "larger than 1999 bytes"},
        {"/dev/zero", 1 << 20, FileRead::Status::Unreadable, "larger than"},  // endless: cut off, not hung
        {tmp.file("pipe"), 100, FileRead::Status::Read, ""},                   // no writer: empty, not hung
    };
    cases.push_back({tmp.file("locked"), 100, FileRead::Status::Unreadable, "ermission"});

    // A superuser reads through any permission: there the file layer injects
    // the refusal the permission would give.
    FaultyFileSystem denied;
    denied.failReadsContaining("locked");
    FileSystem& files = ::geteuid() == 0 ? static_cast<FileSystem&>(denied) : realFileSystem();
    for (const Case& c : cases) {
        FileRead r = files.read(c.path, c.limit);
        EXPECT_EQ(r.status, c.status) << c.path << ": " << r.why;
        if (r.ok()) EXPECT_EQ(r.bytes, c.why) << c.path;
        else EXPECT_NE(r.why.find(c.why), std::string::npos) << c.path << ": " << r.why;
    }
}

TEST(FileSystem, InjectedUnreadableFileIsThereAndOnlyItsReadsFail) {
    TempFolder tmp;
    std::ofstream(tmp.file("vellamora.conf")) << "{}";
    FaultyFileSystem fs;
    fs.failReadsContaining("vellamora");
    EXPECT_TRUE(fs.exists(tmp.file("vellamora.conf")));
    EXPECT_TRUE(fs.read(tmp.file("vellamora.conf")).unreadable());
    EXPECT_TRUE(fs.read(tmp.file("vellamora.missing")).missing()) << "a missing file stays missing";
    EXPECT_TRUE(writeFileAtomically(fs, tmp.file("vellamora.conf"), "new")) << "writes still work";
    fs.reset();
    EXPECT_EQ(fs.read(tmp.file("vellamora.conf")).bytes, "new");
}

// What the game writes must never wait on, or write into, something that is
// not a file: a FIFO (with or without a reader), a device, a folder.
TEST(FileSystem, WritersRefuseWhatIsNotARegularFileWithoutBlocking) {
    TempFolder tmp;
    ASSERT_EQ(::mkfifo(tmp.file("lonely").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(tmp.file("listened").c_str(), 0600), 0);
    int reader = ::open(tmp.file("listened").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::filesystem::create_directory(tmp.file("folder"));
    std::filesystem::create_symlink("/dev/null", tmp.file("device"));
    struct Case {
        const char* name;
        bool opens;
    };
    for (const Case& c : {Case{"lonely", false}, Case{"listened", false}, Case{"folder", false},
                          Case{"device", false}, Case{"new", true}}) {
        std::string why;
        int fd = openRegularForWriting(tmp.file(c.name), O_CREAT | O_APPEND, &why);
        EXPECT_EQ(fd >= 0, c.opens) << c.name << ": " << why;
        if (fd >= 0) {
            ::close(fd);
        } else if (std::string(c.name) != "folder") {
            EXPECT_EQ(why, "not a regular file") << c.name;
        }
        FileSystem::Handle h = realFileSystem().open(tmp.file(c.name), FileSystem::OpenMode::WriteTruncate);
        EXPECT_EQ(h != FileSystem::kBadHandle, c.opens) << c.name;
        if (h != FileSystem::kBadHandle) realFileSystem().close(h);
    }
    char buf[16];
    EXPECT_LE(::read(reader, buf, sizeof buf), 0);
    ::close(reader);
}

// A play script that is a FIFO is read until its writer closes it, however
// late the writer comes; anything else that is not a file is refused.
TEST(FileSystem, InputFilesWaitForAFifosWriterAndRefuseDevicesAndFolders) {
    TempFolder tmp;
    ASSERT_EQ(::mkfifo(tmp.file("pipe").c_str(), 0600), 0);
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::ofstream out(tmp.file("pipe"));
        out << "wait 10\n";
        out.flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        out << "wait 20\n";
    });
    FileRead piped = readInputFile(tmp.file("pipe"), 1000);
    writer.join();
    EXPECT_TRUE(piped.ok()) << piped.why;
    EXPECT_EQ(piped.bytes, "wait 10\nwait 20\n");

    std::ofstream(tmp.file("plain")) << "tap x\n";
    std::filesystem::create_directory(tmp.file("folder"));
    EXPECT_EQ(readInputFile(tmp.file("plain"), 1000).bytes, "tap x\n");
    EXPECT_TRUE(readInputFile(tmp.file("absent"), 1000).missing());
    for (const std::string& odd : {std::string("/dev/zero"), tmp.file("folder")}) {
        FileRead r = readInputFile(odd, 1000);
        EXPECT_TRUE(r.unreadable()) << odd;
        EXPECT_EQ(r.why, "not a regular file") << odd;
    }
}

// Two processes on one data folder: the second finds the lock taken; the lock
// goes with its holder, and only the holder clears killed writers' temporaries.
TEST(FileSystem, OneProcessAtATimeHoldsADataFolder) {
    TempFolder tmp;
    std::ofstream(tmp.file(".vellamora.conf.tmp4242")) << "left by a killed writer";
    std::ofstream(tmp.file(".settings.tmpx")) << "not ours";
    auto lock = FolderLock::take(tmp.path(), nullptr);
    ASSERT_TRUE(lock);
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        bool held = false;
        auto second = FolderLock::take(tmp.path(), nullptr, &held);
        char verdict = second ? 'T' : held ? 'H' : 'E';
        ::_exit(::write(pipeFds[1], &verdict, 1) == 1 ? 0 : 1);
    }
    char verdict = 0;
    ASSERT_EQ(::read(pipeFds[0], &verdict, 1), 1);
    ::waitpid(pid, nullptr, 0);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    EXPECT_EQ(verdict, 'H') << "the second process is told the folder is held";
    lock->removeStaleTemporaries();
    EXPECT_FALSE(std::filesystem::exists(tmp.file(".vellamora.conf.tmp4242")));
    EXPECT_TRUE(std::filesystem::exists(tmp.file(".settings.tmpx")));
    lock.reset();
    EXPECT_TRUE(FolderLock::take(tmp.path(), nullptr)) << "free again once its holder lets go";
}
