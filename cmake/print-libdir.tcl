puts [::tcl::pkgconfig get libdir,runtime]
