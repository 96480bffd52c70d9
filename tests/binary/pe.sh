# What a Windows binary (PE: a DLL or a program) exports and imports, read
# with objdump -p, which reads PE tables of either width (sourced):
#
#   is_pe FILE        whether FILE is a PE binary
#   pe_exports FILE   the names of its export table, one a line
#   pe_dlls FILE      the DLLs it imports from, one a line
#   pe_imports FILE   the names it imports, from whichever DLL, one a line
#   pe_foreign FILE   the DLLs it imports from that are no system DLL of
#                     the packages' promise (KERNEL32.dll, msvcrt.dll)

is_pe() { objdump -f "$1" 2>/dev/null | grep -q 'file format pei-'; }

pe_exports() {
    objdump -p "$1" | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/s/^[[:space:]]*\[ *[0-9]*\] //p'
}

pe_dlls() { objdump -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p'; }

# Below each "DLL Name:" line: "vma  hint  name" until the blank line.
pe_imports() {
    objdump -p "$1" | awk '/^[[:space:]]*DLL Name:/ {inside = 1; next}
        inside && /^[[:space:]]*$/ {inside = 0}
        inside && $1 ~ /^[0-9a-f]+$/ && $2 ~ /^[0-9]+$/ {print $3}'
}

pe_foreign() {
    pe_dlls "$1" | while read -r dll; do
        case $(echo "$dll" | tr 'A-Z' 'a-z') in
            kernel32.dll|msvcrt.dll) ;;
            *) echo "$dll" ;;
        esac
    done
}
