# Address and undefined-behaviour sanitizers for the second, checked builds of
# the host-free cores and their tests (part of every ctest run).
set(COFIL_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all
    -fno-omit-frame-pointer)

function(cofil_sanitize target)
  target_compile_options(${target} PRIVATE ${COFIL_SANITIZER_FLAGS})
  target_link_options(${target} PRIVATE ${COFIL_SANITIZER_FLAGS})
endfunction()
