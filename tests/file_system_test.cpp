// The file layer on the real disk: what a read finds, and the limit on it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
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
    // A superuser reads through any permission.
    if (::geteuid() != 0) cases.push_back({tmp.file("locked"), 100, FileRead::Status::Unreadable, "ermission"});

    for (const Case& c : cases) {
        FileRead r = realFileSystem().read(c.path, c.limit);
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
