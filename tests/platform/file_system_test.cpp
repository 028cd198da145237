/*
 * Checks the file helpers against a real file system: splitting a path, making folders, and
 * linking, renaming, naming, identifying and removing files. Apart from the path table, each test
 * works in its own fresh folder under /tmp and removes what it made step by step. Its last rmdir
 * succeeds only on an empty folder, so it also shows that no stray file was left behind.
 */
#include "platform/file_system.hpp"

#include <gtest/gtest.h>

#include <stdio.h>   // fopen
#include <stdlib.h>  // mkdtemp
#include <unistd.h>  // rmdir

#include <string>

namespace skada {
namespace {

// A bare name gives an empty folder, while a file directly under the root keeps "/". Doubled
// separators inside the folder part stay as written, and a path ending in a separator has an empty
// name after it.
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
  // mkdtemp writes the unique name over the X's, so this must be a writable array and not a
  // pointer to a literal.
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
  // Deepest first, since rmdir refuses a folder that still holds another; the empty string stands
  // for the scratch folder itself.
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
  // Only the second name goes; the file lives on under the first, ready for the rename.
  removeFile(named);
  EXPECT_TRUE(renameFile(made, named));
  EXPECT_EQ(kindOfFile(made), FileKind::missing);
  EXPECT_EQ(kindOfFile(named), FileKind::file);
  removeFile(named);
  EXPECT_EQ(kindOfFile(named), FileKind::missing);
  EXPECT_EQ(rmdir(top.c_str()), 0);
}

// A name given never takes the place of a file, and which file a path names, by how many names.
TEST(FileSystem, NamesAFightFileWithoutReplacingOneAndTellsItsIdentity) {
  char scratch[] = "/tmp/skada-names-XXXXXX";
  ASSERT_NE(mkdtemp(scratch), nullptr);
  const std::string top = scratch, made = top + "/strid.sqlite.ny-1", named = top + "/strid.sqlite",
                    other = top + "/annan.sqlite";
  // A failed ASSERT returns from this lambda only, not from the test calling it.
  const auto write = [](const std::string& path, const char* text) {
    FILE* file = fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    fputs(text, file);
    fclose(file);
  };
  const auto read = [](const std::string& path) {
    // Holds at most 16 bytes, enough for the words written here; the resize then cuts it to the
    // count read, 6 for "gammal".
    std::string text(16, '\0');
    FILE* file = fopen(path.c_str(), "r");
    if (file == nullptr) return std::string("(saknas)");
    text.resize(fread(text.data(), 1, text.size(), file));
    fclose(file);
    return text;
  };
  write(made, "ny");
  write(named, "gammal");
  EXPECT_EQ(nameFightFile(made, named), FightNaming::taken);
  EXPECT_EQ(read(named), "gammal");
  EXPECT_EQ(read(made), "ny");
  removeFile(named);
  EXPECT_EQ(nameFightFile(made, named), FightNaming::named);
  EXPECT_EQ(read(named), "ny");
  EXPECT_EQ(kindOfFile(made), FileKind::missing);
  EXPECT_EQ(nameFightFile(made, named), FightNaming::failed);  // nothing to name

  // Taken while the file has one name, and compared below with whatever each path leads to later.
  const std::optional<FightFileIdentity> before = fightFileIdentity(named);
  ASSERT_TRUE(before);
  EXPECT_EQ(before->names, 1u);
  ASSERT_TRUE(linkFile(named, other));
  EXPECT_EQ(fightFileIdentity(named)->names, 2u);
  EXPECT_TRUE(fightFileIdentity(other)->sameFile(*before));
  removeFile(other);
  // The first file still exists under the other name, so this new one cannot be given its inode.
  write(other, "annan");
  EXPECT_FALSE(fightFileIdentity(other)->sameFile(*before));
  ASSERT_TRUE(renameFile(other, named));  // another file renamed over the name
  EXPECT_FALSE(fightFileIdentity(named)->sameFile(*before));
  EXPECT_FALSE(fightFileIdentity(made));
  removeFile(named);
  EXPECT_EQ(rmdir(top.c_str()), 0);
}

}  // namespace
}  // namespace skada
