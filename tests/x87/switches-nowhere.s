# expect: no function switches the control word: is this the core library?
# A library that never sets the core's word is not the core.
	.include "Switches.inc"
