// libEnthalpix: the core services and the core interface.
