# Writes the game's .wasm size beside it, for the page's loading bar: a server that compresses
# the file tells only the compressed size, while the page counts the bytes as they arrive unpacked.
file(SIZE "${WASM}" bytes)
file(WRITE "${OUT}" "{\"wasmBytes\": ${bytes}}\n")
