"""A translation whose expected bytes are wrong by one byte: the runner
must report it, on every platform and under every wrapper."""
from case import one_source

CASES = [
    one_source("a wrong byte fails", b"^1: jmp <1\n", b"?01: jmp ?02\n", counter=2),
]
