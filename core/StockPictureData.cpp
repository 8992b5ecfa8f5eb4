// The stock pictures' PNG files, linked into the library as read-only data, so that
// the program finds them wherever it runs from. VELLUMAIRE_ASSET_DIR names the folder
// of the files; VELLUMAIRE_ASSET_STAMP, a digest of their contents, changes this file's
// compile command whenever a picture changes, so that no build cache keeps old bytes.
#ifndef VELLUMAIRE_ASSET_DIR
#error "VELLUMAIRE_ASSET_DIR must name the folder of the stock pictures"
#endif

namespace vm {
extern const char kStockAssetStamp[];
const char kStockAssetStamp[] = VELLUMAIRE_ASSET_STAMP;
}  // namespace vm

#define VM_STOCK_LABEL(sym) ".globl " sym "\n.type " sym ", @object\n" sym ":\n"
#define VM_STOCK(name, alpha) \
    asm(".section .rodata.vm_stock,\"a\"\n.balign 16\n" VM_STOCK_LABEL("vm_stock_" #name)     \
        ".incbin \"" VELLUMAIRE_ASSET_DIR "/" #name ".png\"\n" VM_STOCK_LABEL(                \
            "vm_stock_" #name "_end") ".balign 16\n" VM_STOCK_LABEL("vm_stock_" #name "_alpha") \
            ".if " #alpha "\n.incbin \"" VELLUMAIRE_ASSET_DIR "/" #name "_alpha.png\"\n.endif\n" \
                VM_STOCK_LABEL("vm_stock_" #name "_alpha_end") ".previous\n");
#include "core/StockPictureList.inc"
#undef VM_STOCK
