/*
 * Checks path splitting on plain strings, then making folders and linking, renaming and removing
 * files on the real disk. The disk tests each work in a fresh folder under /tmp made by mkdtemp
 * and read the results back through kindOfFile. They clear up after themselves, and since rmdir
 * takes only an empty folder, the closing rmdir also shows that nothing was left behind.
 */
#include "platform/file_system.hpp"

#include <gtest/gtest.h>

#include <stdio.h>   // fopen
#include <stdlib.h>  // mkdtemp
#include <unistd.h>  // rmdir

#include <string>

namespace skada {
namespace {

TEST(FileSystem, TheFolderPartOfAPath) {
  const struct {
    const char* path;
    const char* folder;
  } cases[] = {
      {"strid.sqlite", ""},
      {"data/strid.sqlite", "data"},
      {"/strid.sqlite", "/"},
      {"a//b/strid.sqlite", "a//b"},
      {"a/b//strid.sqlite", "a/b"},  // separators before the name are not the folder's
      {"a/b/", "a/b"},
  };
  for (const auto& c : cases) EXPECT_EQ(parentFolder(c.path), c.folder) << c.path;
}

TEST(FileSystem, MakesTheMissingFoldersAboveOneAnother) {
  char scratch[] = "/tmp/skada-folders-XXXXXX";
  ASSERT_NE(mkdtemp(scratch), nullptr);
  const std::string top = scratch;
  const std::string deep = top + "/a/b/c";
  EXPECT_EQ(kindOfFile(top + "/a"), FileKind::missing);
  makeFolders(deep);
  EXPECT_EQ(kindOfFile(deep), FileKind::folder);
  makeFolders(deep);  // already there: nothing to do
  EXPECT_EQ(kindOfFile(deep), FileKind::folder);
  EXPECT_EQ(kindOfFile(deep + "/saknas"), FileKind::missing);
  // Deepest first, ending with the scratch folder itself as the empty suffix.
  for (const char* folder : {"/a/b/c", "/a/b", "/a", ""}) EXPECT_EQ(rmdir((top + folder).c_str()), 0) << folder;
}

TEST(FileSystem, LinksRenamesAndRemovesAFile) {
  char scratch[] = "/tmp/skada-files-XXXXXX";
  ASSERT_NE(mkdtemp(scratch), nullptr);
  const std::string top = scratch, made = top + "/strid.sqlite.ny-1", named = top + "/strid.sqlite";
  FILE* file = fopen(made.c_str(), "w");
  ASSERT_NE(file, nullptr);
  fclose(file);
  EXPECT_EQ(kindOfFile(made), FileKind::file);
  EXPECT_EQ(kindOfFile(made + "/x"), FileKind::missing);  // a file is no folder to look in
  EXPECT_TRUE(linkFile(made, named));
  EXPECT_FALSE(linkFile(made, named));  // the name is taken
  // The link gave the file a second name, so removing this one leaves it under the first, free to
  // be renamed into the empty place.
  removeFile(named);
  EXPECT_TRUE(renameFile(made, named));
  EXPECT_EQ(kindOfFile(made), FileKind::missing);
  EXPECT_EQ(kindOfFile(named), FileKind::file);
  removeFile(named);
  EXPECT_EQ(kindOfFile(named), FileKind::missing);
  EXPECT_EQ(rmdir(top.c_str()), 0);
}

}  // namespace
}  // namespace skada
