// Replaced as the kit lands.
