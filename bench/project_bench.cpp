// Saving and loading a project of 4000 form fields, against the floor of any design: writing
// the same bytes to a new file and renaming it over the project, and reading them back once.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench_support.h"
#include "cgi/mail/email_rec.h"
#include "cgi/form/form_field_table.h"
#include "ide/state/ide_state.h"
#include "ide/documents/project_file.h"
#include "support/fake_tab_sheet.h"

int main() {
  namespace fs = std::filesystem;
  // The process id in the name keeps concurrent runs from sharing files.
  const fs::path dir = fs::temp_directory_path() / ("project_bench_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // sheetStore owns the fake sheets and sheets only points into it, so the store must outlive
  // state.
  std::array<TFakeTabSheet, kMaxDocuments> sheetStore;
  std::array<ITabSheet*, kMaxDocuments> sheets{};
  for (size_t i = 0; i < sheets.size(); ++i) {
    sheetStore[i].visible = false;  // no script tabs: the project alone
    sheets[i] = &sheetStore[i];
  }
  TIdeState state(sheets);
  state.project.filePath = (dir / "big.qmp").string();

  TFormFieldTable& fields = state.sections.fields;
  // Every record has the same shape and only the index-bearing strings differ, so the project
  // holds kMaxProjectFields fields of similar size.
  for (int i = 0; i < kMaxProjectFields; ++i) {
    auto r = std::make_unique<validate_rec>("$field_" + std::to_string(i));
    r->type = ftText;
    r->kind = 1;
    r->minLength = 1;
    r->maxLength = 40;
    r->errorMessage = "Please fill in field " + std::to_string(i);
    r->comment = "comment " + std::to_string(i);
    r->options = "one!#!two!#!three!#!";
    fields.Append(std::move(r));
  }
  TProject& project = state.project;

  const int reps = 5;
  const double save = Best(reps, [&] { project.Save(state.sections); });
  // The bytes Save wrote, read once, are what the floor writes and reads, so both sides handle the
  // same amount.
  const std::string bytes = [&] {
    std::ifstream in(state.project.filePath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  TProjectSections loadedSections;
  const TFormFieldTable& loaded = loadedSections.fields;
  // Each repetition loads into the same loadedSections. The check below needs exactly
  // kMaxProjectFields after all of them, so repeated loads must not pile up fields.
  const double load = Best(reps, [&] { project.Load(loadedSections); });
  if (loaded.Count() != kMaxProjectFields) {
    std::fprintf(stderr, "loaded %d fields, expected %d\n", loaded.Count(), kMaxProjectFields);
    return 1;
  }

  const fs::path floorFile = dir / "floor.qmp";
  const fs::path floorTmp = dir / ".floor.qmp.tmp";
  // Durable like the project write: the bytes reach the disk before the rename.
  const double floorWrite = Best(reps, [&] {
    // Any failed open, short write or failed fsync aborts, so no timing is reported for a partial
    // write.
    int fd = ::open(floorTmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0)
      std::abort();
    ::close(fd);
    fs::rename(floorTmp, floorFile);
  });
  const double floorRead = Best(reps, [&] {
    std::ifstream in(floorFile, std::ios::binary);
    std::string back(std::istreambuf_iterator<char>(in), {});
    if (back.size() != bytes.size()) std::abort();
  });
  // The floor is the whole write-and-read round trip, and both save and load are divided by it.
  const double floor = floorWrite + floorRead;

  std::printf("project of %d fields, %zu bytes; best of %d\n", kMaxProjectFields, bytes.size(), reps);
  std::printf("  save: TProject::Save (one batch: read, build, one locked write)\n");
  std::printf("  load: TProject::Load (one read, parse, fill the field table)\n");
  std::printf("  floor: write the same bytes to a temporary, fsync, rename it over, read them back\n");
  std::printf("save_ms=%.2f load_ms=%.2f floor_ms=%.2f save_vs_floor=%.1f load_vs_floor=%.1f\n", save * 1e3,
              load * 1e3, floor * 1e3, save / floor, load / floor);
  fs::remove_all(dir);
  return 0;
}
