# Shared by scripts/setup, scripts/run and scripts/test: say what is being done on a fresh
# machine, and nothing when there is nothing to do. Progress counts ("[12/340] ...") are one
# line redrawn in place on a terminal and plain lines otherwise (logs, CI).

# Reads lines from standard input; lines starting with "[N/M] " are progress, the rest is
# passed through as it is (compiler errors, warnings).
show_progress() {
    local line drawn= width=80
    if [ -t 1 ]; then
        width=$(tput cols 2>/dev/null || echo 80)
    fi
    while IFS= read -r line; do
        if [[ $line =~ ^\[[0-9]+/[0-9]+\]\  ]]; then
            if [ -t 1 ]; then
                printf '\r\033[K%s' "${line:0:$((width - 1))}"
                drawn=1
            else
                printf '%s\n' "$line"
            fi
            continue
        fi
        if [ -n "$drawn" ]; then
            printf '\r\033[K'
            drawn=
        fi
        printf '%s\n' "$line"
    done
    if [ -n "$drawn" ]; then
        printf '\r\033[K'
    fi
}

# configure_tree BUILD CMAKE-ARGS...: configures BUILD once; later runs leave it to the build,
# which configures again by itself when a CMake file changed.
configure_tree() {
    local build=$1
    shift
    [ -f "$build/build.ninja" ] && return 0
    echo "Configuring ${build#"$root"/}"
    local log
    log=$(mktemp)
    if ! cmake -S "$root" -B "$build" -G Ninja "$@" >"$log" 2>&1; then
        cat "$log" >&2
        rm -f "$log"
        return 1
    fi
    rm -f "$log"
}

# build_tree BUILD [TARGET...]: builds with ninja's count of steps; silent when up to date.
build_tree() {
    local build=$1
    shift
    local announced=
    NINJA_STATUS='[%f/%t] ' cmake --build "$build" -- "$@" 2>&1 | while IFS= read -r line; do
        case $line in
        # What ninja and CMake say on every build, work or not.
        'ninja: no work to do.' | 'ninja: Entering directory'* | '-- '* | \
            *'Re-checking globbed directories...') continue ;;
        esac
        if [ -z "$announced" ]; then
            echo "Building ${build#"$root"/}"
            announced=1
        fi
        printf '%s\n' "$line"
    done | show_progress
}
