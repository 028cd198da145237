#include "platform/made_fight_file.hpp"

#include <gtest/gtest.h>

#include <stdio.h>   // fopen
#include <stdlib.h>  // mkdtemp
#include <unistd.h>  // rmdir

#include <string>

namespace skada {
namespace {

void touch(const std::string& path) {
  FILE* file = fopen(path.c_str(), "w");
  ASSERT_NE(file, nullptr);
  fclose(file);
}

// A made file is held while its maker lives: no cleaner takes it, even one of the same process,
// and the maker drops it with its journals unless it was named.
TEST(MadeFightFile, HeldWhileMadeDroppedUnlessNamedAndItsLeftoversCleared) {
  char scratch[] = "/tmp/skada-made-XXXXXX";
  ASSERT_NE(mkdtemp(scratch), nullptr);
  const std::string top = scratch, fight = top + "/strid.sqlite";
  const unsigned char noise[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef};
  const std::string made = fight + ".ny-0123456789abcdef";
  {
    const std::unique_ptr<MadeFightFile> file = MadeFightFile::make(fight, noise);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->path(), made);
    EXPECT_FALSE(MadeFightFile::make(fight, noise));  // the name is taken
    touch(made + "-journal");
    clearFightLeftovers(fight);
    EXPECT_EQ(kindOfFile(made), FileKind::file);
    EXPECT_EQ(kindOfFile(made + "-journal"), FileKind::file);
    EXPECT_TRUE(file->sync());
  }
  EXPECT_EQ(kindOfFile(made), FileKind::missing);
  EXPECT_EQ(kindOfFile(made + "-journal"), FileKind::missing);

  // Named, it stays, and its name is never taken from another file.
  {
    const std::unique_ptr<MadeFightFile> file = MadeFightFile::make(fight, noise);
    ASSERT_TRUE(file);
    touch(fight);
    EXPECT_EQ(file->nameAs(fight), FightNaming::taken);
    removeFile(fight);
    EXPECT_EQ(file->nameAs(fight), FightNaming::named);
  }
  EXPECT_EQ(kindOfFile(fight), FileKind::file);
  EXPECT_EQ(kindOfFile(made), FileKind::missing);

  // What nobody holds goes: a made name, its journal, a journal alone; other names stay.
  const std::string alone = fight + ".ny-fedcba9876543210-journal";
  const std::string others[] = {fight + ".ny-0123", fight + ".ny-0123456789abcdefx", fight + ".nyckel",
                                top + "/annan.sqlite.ny-0123456789abcdef"};
  for (const std::string& path : {made, made + "-journal", made + "-wal", alone}) touch(path);
  for (const std::string& path : others) touch(path);
  clearFightLeftovers(fight);
  for (const std::string& path : {made, made + "-journal", made + "-wal", alone}) {
    EXPECT_EQ(kindOfFile(path), FileKind::missing) << path;
  }
  for (const std::string& path : others) {
    EXPECT_EQ(kindOfFile(path), FileKind::file) << path;
    removeFile(path);
  }
  removeFile(fight);
  EXPECT_EQ(rmdir(top.c_str()), 0);
}

}  // namespace
}  // namespace skada
