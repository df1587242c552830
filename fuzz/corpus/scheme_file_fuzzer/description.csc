[GENERAL SETTINGS]
 228 
 228 
 228 
 15 
 494 
False
False
False
False
False
False
False
False
False
False




 
[FINAL COLORS 1 - 10]
False
False
 16777215 

False
False


False
False
 16777215 

False
False


False
False
 16777215 

False
False


False
False
 16777215 

False
False


False
False
 16777215 

False
False


False
False
 16777215 

False
False


False
False
 16777215 

False
False


False
False
 16777215 

False
False


False
False
 16777215 

False
False


False
False
 16777215 

False
False


 
[PREFERENCES]

Two@@lines é

 
[LINKS]




 14737632 
 16777215 




 14737632 
 16777215 




 14737632 
 16777215 




 14737632 
 16777215 




 14737632 
 16777215 




 14737632 
 16777215 




 14737632 
 16777215 




 14737632 
 16777215 




 14737632 
 16777215 




 14737632 
 16777215 
 
[TEXT]




 14737632 
 16777215 




 14737632 
 16777215 




 14737632 
 16777215 




 14737632 
 16777215 




 14737632 
 16777215 
