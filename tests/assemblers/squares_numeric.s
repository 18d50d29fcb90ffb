# examples/squares.src written with the assembler's own numeric local
# labels: assembled, both must give the same machine code.

	.globl	_start
	.text
_start:
	mov	$1, %r12
1:	mov	%r12, %rax
	imul	%rax, %rax
	call	print_number
	inc	%r12
	cmp	$9, %r12
	ja	2f
	jmp	1b
2:	mov	$60, %eax
	xor	%edi, %edi
	syscall

print_number:
	lea	buffer_end(%rip), %rsi
	dec	%rsi
	movb	$10, (%rsi)
	mov	$10, %ecx
1:	xor	%edx, %edx
	div	%rcx
	add	$0x30, %dl
	dec	%rsi
	mov	%dl, (%rsi)
	test	%rax, %rax
	jnz	1b
	lea	buffer_end(%rip), %rdx
	sub	%rsi, %rdx
	mov	$1, %eax
	mov	$1, %edi
	syscall
	ret

	.bss
buffer:	.skip	24
buffer_end:
