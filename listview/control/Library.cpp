// liblorvax.so: the list-view control library. The control and the library's entry points live in
// this folder; the image classes come from lorvax_images.
namespace lorvax {
namespace {
[[maybe_unused]] constexpr const char* kLibraryName = "Lorvax";
}
}  // namespace lorvax
