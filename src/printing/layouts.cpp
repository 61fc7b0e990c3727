// The layout files of this folder are compiled into the library as resources; this unit gives
// the static library something to hold besides them.
namespace printing {
int layout_resources_version() {
    return 1;
}
}  // namespace printing
