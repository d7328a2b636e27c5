// Placeholder translation unit for a library whose folder has no sources yet.
namespace {
[[maybe_unused]] int qm_empty_unit;
}
