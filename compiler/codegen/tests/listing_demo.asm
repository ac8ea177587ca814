           //Locals:
           PUSH EBP
           MOV EBP,ESP
           SUB ESP,16
           MOV EAX,[EBP+8]
           ADD EAX,[EBP+12]
           CMP EAX,100
           JLE !1
           MOV EAX,100
!1:
           SHL EAX,2
           MOV [EBP-4],EAX
           MOV ECX,3
!2:
           INC DWORD PTR [EBP-4]
           LOOP !2
           FLD QWORD PTR [EBP-16]
           FADDP ST(1),ST
           FLD *!3
           PUSH 5
           PUSHL 5
           CALLN32 DEMO.HELPER
           CALLDLL DOSCALLS,354
           MOV EDX,*1
           MOVZX EAX,BYTE PTR [EBX+4]
           MOV ECX,[ECX4+EBX]
           MOV DWORD PTR [EBP-8],0
           LEAVE
           RETN32 8
!3:
           DD 0
           DD 1073741824
           DW 16384
!4:
           DB 4,'Hi',13,10,
           RETN32
