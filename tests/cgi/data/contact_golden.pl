#!/usr/bin/perl
$mail_prog = '/usr/lib/sendmail' ;
# This script was generated automatically by Quillmate(tm): https://www.harrowgate.example/quillmate/

# ***ENDAUTOGEN:HEADER*** Do NOT modify this line!!  You may enter custom code after this line.


# ***AUTOGEN:INPUT*** Do NOT modify this line!! Do NOT enter custom code in this section.

&GetFormInput;

# The intermediate variables below make your script more readable
# but somewhat less efficient since they are not really necessary.
# If you do not want to use these variables, clear the
# Intermediate Variables checkbox in the Tools | Options dialog box, CGI Wizard tab.

$first_name = $field{'first-name'} ;	#Given name
$email = $field{'email'} ;	 
$age = $field{'age'} ;	 
$qty = $field{'qty'} ;	 
$code = $field{'code'} ;	 
$zip = $field{'zip'} ;	 
$comments = $field{'comments'} ;	 
$colour = $field{'colour'} ;	 
$news = $field{'news'} ;	 
$send = $field{'send'} ;	 

$message = "" ;
$found_err = "" ;

# ***ENDAUTOGEN:INPUT*** Do NOT modify this line!!  You may enter custom code after this line.


# ***AUTOGEN:VALIDATE*** Do NOT modify this line!! Do NOT enter custom code in this section.

$errmsg = "<p>Field 'first-name' must be filled in.</p>\n" ;

if ($first_name eq "") {
	$message = $message.$errmsg ;
	$found_err = 1 ; }


$errmsg = "<p>Please enter a valid email address</p>\n" ;

if ($email !~ /\A(?!-)[A-Za-z0-9!#\$%&'*+\/=?^_`{|}~-]+(?:\.[A-Za-z0-9!#\$%&'*+\/=?^_`{|}~-]+)*\@[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?(?:\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)+\z/) {
	$message = $message.$errmsg ;
	$found_err = 1 ; }

elsif (length($email) < 6) {
	$message = $message.$errmsg ;
	$found_err = 1 ; }


$errmsg = "<p>The value in field 'age' is not valid</p>\n" ;

if (length($age) && ($age =~ /\D/)) {
	$message = $message.$errmsg ;
	$found_err = 1 ; }

elsif (length($age) && ($age < 18)) {
	$message = $message.$errmsg ;
	$found_err = 1 ; }

elsif  (length($age) && ($age > 120)) {
	$message = $message.$errmsg ;
	$found_err = 1 ; }


$errmsg = "<p>Order 1 to 999</p>\n" ;

if ($qty =~ /\D/) {
	$message = $message.$errmsg ;
	$found_err = 1 ; }

elsif ($qty < 1) {
	$message = $message.$errmsg ;
	$found_err = 1 ; }

elsif (length($qty) > 3) {
	$message = $message.$errmsg ;
	$found_err = 1 ; }


$errmsg = "<p>The password you entered is not valid.</p>\n" ;

if (length($code) && ($code ne "open \"\$esame\\")) {
	$message = $message.$errmsg ;
	$found_err = 1 ; }


$errmsg = "<p>A post code has 5 characters</p>\n" ;

if (length($zip) && (length($zip) != 5)) {
	$message = $message.$errmsg ;
	$found_err = 1 ; }


$errmsg = "<p>Write 10 to 500 characters</p>\n" ;

if (length($comments) < 10) {
	$message = $message.$errmsg ;
	$found_err = 1 ; }

if (length($comments) > 500) {
	$message = $message.$errmsg ;
	$found_err = 1 ; }

if ($found_err) {
	&PrintError; }


# ***ENDAUTOGEN:VALIDATE*** Do NOT modify this line!!  You may enter custom code after this line.


# ***AUTOGEN:LOGFILE*** Do NOT modify this line!! Do NOT enter custom code in this section.

# This will NOT work on your server unless you create the text file and set the permissions: chmod 660 log.txt

$nl_sub = '  ' ;

if (!open (LOGFILE, '>>', "log.txt")) {
	$message = "<p>Fatal Error - The log file could not be opened</p>\n" ;
	&PrintError ; }
# Requests that come at once wait here for each other: each record is written whole.
if (!flock (LOGFILE, 2)) {
	$message = "<p>Fatal Error - The log file could not be locked</p>\n" ;
	&PrintError ; }
seek (LOGFILE, 0, 2) ;
$datetime = localtime ;

{
	local ($first_name, $email, $age, $qty, $code, $zip, $comments, $colour, $news, $send) = ($first_name, $email, $age, $qty, $code, $zip, $comments, $colour, $news, $send) ;
	$comments =~ s/\r?\n/$nl_sub/g ;
	foreach ($first_name, $email, $age, $qty, $code, $zip, $comments, $colour, $news, $send) { s/[\r\n\t]+/ /g if defined ; }
	print LOGFILE "$first_name\t$email\t$comments\t$colour\t$datetime\n" ;
}

if (!close (LOGFILE)) {
	$message = "<p>Fatal Error - The log file could not be written</p>\n" ;
	&PrintError ; }


# ***ENDAUTOGEN:LOGFILE*** Do NOT modify this line!!  You may enter custom code after this line.


# ***AUTOGEN:EMAIL*** Do NOT modify this line!! Do NOT enter custom code in this section.


$recip = $email ;
$recip =~ s/[\r\n]//g ;
if ($recip !~ /\A(?!-)[A-Za-z0-9!#\$%&'*+\/=?^_`{|}~-]+(?:\.[A-Za-z0-9!#\$%&'*+\/=?^_`{|}~-]+)*\@[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?(?:\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)+\z/) {
	$message = "<p>Fatal Error - Invalid email</p>\n" ;
	&PrintError ; }

if (!open (MAIL, "|$mail_prog -t")) {
	$message = "<p>Fatal Error - The email could not be sent</p>\n" ;
	&PrintError ; }
print MAIL "To: $recip\n";
$mail_from = "webmaster\@example.com" ;
$mail_from =~ s/[\r\n]//g ;
print MAIL "Reply-to: $mail_from\n";
print MAIL "From: $mail_from\n";
$mail_subject = "Thanks, " . $first_name ;
$mail_subject =~ s/[\r\n]//g ;
print MAIL "Subject: $mail_subject\n";
print MAIL "MIME-Version: 1.0\n";
print MAIL "Content-Type: text/plain; charset=UTF-8\n";
print MAIL "Content-Transfer-Encoding: 8bit\n";
print MAIL "\n\n";
print MAIL "Dear ".$first_name.",\n" ;
print MAIL "You wrote: ".$comments."\n" ;
print MAIL 'Our "best" price: $10 @ shop'."\n" ;
print MAIL "\n\n";
if (!close (MAIL)) {
	$message = "<p>Fatal Error - The email could not be sent</p>\n" ;
	&PrintError ; }

if ($news eq 'yes') {

$recip = "sales\@example.com" ;
$recip =~ s/[\r\n]//g ;
if ($recip !~ /\A(?!-)[A-Za-z0-9!#\$%&'*+\/=?^_`{|}~-]+(?:\.[A-Za-z0-9!#\$%&'*+\/=?^_`{|}~-]+)*\@[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?(?:\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)+\z/) {
	$message = "<p>Fatal Error - Invalid email</p>\n" ;
	&PrintError ; }

if (!open (MAIL, "|$mail_prog -t")) {
	$message = "<p>Fatal Error - The email could not be sent</p>\n" ;
	&PrintError ; }
print MAIL "To: $recip\n";
$mail_from = $email ;
$mail_from =~ s/[\r\n]//g ;
print MAIL "Reply-to: $mail_from\n";
print MAIL "From: $mail_from\n";
$mail_subject = "Newsletter order" ;
$mail_subject =~ s/[\r\n]//g ;
print MAIL "Subject: $mail_subject\n";
print MAIL "MIME-Version: 1.0\n";
print MAIL "Content-Type: text/plain; charset=UTF-8\n";
print MAIL "Content-Transfer-Encoding: 8bit\n";
print MAIL "\n\n";
print MAIL "\n\n";
if (!close (MAIL)) {
	$message = "<p>Fatal Error - The email could not be sent</p>\n" ;
	&PrintError ; }

}


# ***ENDAUTOGEN:EMAIL*** Do NOT modify this line!!  You may enter custom code after this line.


# ***AUTOGEN:HTML*** Do NOT modify this line!! Do NOT enter custom code in this section.
print "Content-type: text/html; charset=UTF-8\n\n";
print "<html><body>\n" ;
print "<h1>Thank you, ".&HtmlEscape($first_name)."!</h1>\n" ;
print '<p class="note">We will write to '.&HtmlEscape($email).'.</p>'."\n" ;
print "<p>Colour: ".&HtmlEscape($colour)."; total \$5 \@ 10% off; ".$not_a_field." ".$datetime."; [\$ not a name] [\$open\n" ;
print "</body></html>\n" ;

sub HtmlEscape {
	my ($text) = @_ ;
	$text = '' unless defined $text ;
	$text =~ s/&/&amp;/g ;
	$text =~ s/</&lt;/g ;
	$text =~ s/>/&gt;/g ;
	$text =~ s/"/&quot;/g ;
	$text =~ s/'/&#39;/g ;
	return $text ;
}

# ***ENDAUTOGEN:HTML*** Do NOT modify this line!!  You may enter custom code after this line.


# ***AUTOGEN:ERRPRINT*** Do NOT modify this line!! Do NOT enter custom code in this section.

sub PrintError { 
print "Content-type: text/html; charset=UTF-8\n\n";
print "<html><body>\n" ;
print "<h1>Please correct the following:</h1>\n" ;
print "".$message."\n" ;
print "<p>You entered ".&HtmlEscape($email).".</p>\n" ;
print "</body></html>\n" ;

exit 0 ;
return 1 ; 
}

# ***ENDAUTOGEN:ERRPRINT*** Do NOT modify this line!!  You may enter custom code after this line.


# ***AUTOGEN:PARSE*** Do NOT modify this line!! Do NOT enter custom code in this section.

sub GetFormInput {
	# stands in for parse.dat
}

# ***ENDAUTOGEN:PARSE*** Do NOT modify this line!!  You may enter custom code after this line.

