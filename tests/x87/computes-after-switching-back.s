# expect: under the caller's control word: Sum+0x30: faddp %st,%st(1)
# The sum is made after the caller's word is back, as when arithmetic moves across
# the switch: it is rounded to whatever precision the caller set.
	.include "Switches.inc"
	SUM_BEGINS
	CORE_WORD 30(%esp)
	fldt	48(%esp)
	fldt	60(%esp)
	CALLERS_WORD 28(%esp)
	faddp	%st, %st(1)
	SUM_RETURNS
