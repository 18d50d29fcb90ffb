# Sourced: readme_command NAME prints the README's set-up command, the sh
# block after the line "<!-- setup: NAME -->", exactly as a user pastes it.
readme_command() {
  awk -v marker="<!-- setup: $1 -->" '
    $0 == marker { found = 1; next }
    found && /^```sh$/ { inside = 1; next }
    inside && /^```$/ { exit }
    inside' README.md
}
