# Quillmate's debugger module. The IDE installs this text into its debug folder as
# QM2DB.pm; every run copy loads it. A run copy calls QM2DB::qmstep88 before each
# breakable statement (after setting $::hgqm_lno to 'TAB-LINE') and keeps calling it while
# it returns true, evaluating $::qmeval in the script's own scope each time; that loop is
# how breakpoint conditions and the IDE's evaluation requests see the script's variables.
#
# The module and the IDE talk through files in the debug folder. The control file
# qmcntr.qmt holds one code: the IDE writes "3" (run on), "3 >T-L" (run to that line),
# "4"/"5" (step into), "6"/"7" (step over), "2" (evaluate qmevali.qmt), "-1" (reset) and
# "S" (IDE in the background); this module writes "0" (output may have grown), "1" (stopped
# at a line, or an evaluation answered) and "999" (the script has ended).
#
# Ground rules, each kept for a reason:
# - Fast when nothing is awaited: the mode lives in memory and the step sub is swapped per
#   mode, so a run costs a count and a hash lookup per statement. The control and
#   breakpoint files are looked at every 80 ms of wall time at most, never at every
#   statement, and without a signal or timer the script could notice.
# - The script must not notice: files go through sysopen/sysread/syswrite, so $., $/, $\,
#   $, and the script's buffers stay as they are; $!, $? and $@ are put back after every
#   step call that did more than look up a line.
# - Both sides lock the control file (flock) around each read-modify-write, and nothing is
#   written over a code the IDE wrote that has not been taken here yet.
# - A position or result file is written whole under a temporary name and renamed before
#   the code that announces it. Standard output and error are flushed before "0", "1" and
#   "999".
# - Only the process that started the run speaks: a forked child never writes a code.
package QM2DB;
use strict;
no warnings;    # a script run with -w must not hear about the module's own corners
use Fcntl ();

# The debug folder. The IDE writes it over the marker line below when it installs the
# module; used straight from the template, the module looks beside itself.
my $folder = <<'QM2DB_FOLDER';
<<>>
QM2DB_FOLDER
chomp $folder;
if ($folder eq '<' . '<>>' || $folder eq '') {
    ($folder = __FILE__) =~ s{[^/]*\z}{};
    $folder = './' if $folder eq '';
}
$folder .= '/' unless $folder =~ m{/\z};
my $CONTROL  = $folder . 'qmcntr.qmt';
my $POSITION = $folder . 'qmpos.qmt';
my $BREAKS   = $folder . 'qmbrks.qmt';
my $REQUEST  = $folder . 'qmevali.qmt';
my $RESULT   = $folder . 'qmevalo.qmt';
my $TABS     = $folder . 'qmtabs.qmt';

# What the run copies use. The copies print evaluation results to the handle named by
# $::QMEVAL_H88; the prologue sets it to the name 'QMEVAL88', which a script under
# "use strict" cannot print to, so it becomes a glob reference here.
our $qmreq = '';
$::qmeval = '';
$::QMEVAL_H88 = \*QMEVAL88;
$::hgqm_lno = 0 unless defined $::hgqm_lno;
$::QUILLMATE = 1;
*::qm_00 = \$0;    # the copies read $::qm_00 where the script read $0

my $owner = $$;

# Breakpoints: 'TAB-LINE' => condition ('' for a plain one). %hit is what the running step
# sub looks up: the breakpoints and the line of a run to cursor.
my %breaks;
my %hit;
my $breaks_text;
my $target;

# mode: 'start' until the first look at the control file, then 'run', 'into' (stop at the
# next step call), 'over' (stop at the next step call no deeper than $over_depth) or 'free'
# (never stop, never speak).
my $mode = 'start';
my $over_depth = 0;
my $seen = '';        # the control text last written or taken here
my $silent = 0;       # reset, a forked child, no control file, or ended: no more codes
my $finished = 0;
my $due = 0;          # a look at the control file is due
my $here = 0;         # the step call being served
my $stopped_at;       # the step call the script waits at
my $phase = '';       # what the copy is evaluating for the module: 'eval' or 'cond'
my ($value, $error, $capture, $cond_true) = ('', '', '', 0);
my @saved;
my $saving = 0;
my @output_vars;

# Test and measurement switches: QM2DB_CHECK=N looks at the control file every N step calls
# and rewrites "0" each time; QM2DB_STATS=FILE appends how often the control file was
# opened while the script ran.
my $check_every = $ENV{QM2DB_CHECK} && $ENV{QM2DB_CHECK} =~ /^\d+\z/ ? $ENV{QM2DB_CHECK} : 0;
my $stats_file = $ENV{QM2DB_STATS};
my ($control_opens, $checks, $started) = (0, 0, undef);


# --- the step subs ---------------------------------------------------------------------
# Running, the step sub counts down and only every so many calls asks the clock whether a
# look at the control and breakpoint files is due (at least every 80 ms of wall time). No
# signal, no timer: the script's own handlers and its blocking calls are never disturbed.
# The count adapts so that the clock is asked about every 10 ms: a script that computes
# gets a long count, one that sleeps or waits between statements asks at every call.
use constant LOOK_EVERY  => 0.08;    # seconds of wall time between two looks, at most
use constant CLOCK_EVERY => 0.01;    # seconds of wall time between two clock readings, about
my $count_every = $check_every || 1;
my $countdown = 1;
my $free  = sub { 0 };
my $watch = sub { &slow };
my $run   = sub { (--$countdown > 0 ? $hit{$::hgqm_lno} : ($due = 1)) && &slow };
my $run_clear = sub { --$countdown > 0 ? 0 : (($due = 1) && &slow) };
my $installed;

sub install {
    my $sub = $silent || $mode eq 'free' ? $free
            : $mode ne 'run' || $due ? $watch
            : %hit ? $run : $run_clear;
    *qmstep88 = $sub;
    $installed = $sub;
}
install();

# --- the clock ----------------------------------------------------------------------------
my ($last_clock, $last_look);

# Seconds on the monotonic clock.
sub wall {
    require Time::HiRes;
    return Time::HiRes::clock_gettime(Time::HiRes::CLOCK_MONOTONIC());
}

# Sets the next count from the wall time the last one took. The count grows only after
# three quick counts in a row, and falls back to 1 at the first slow one, so that a
# statement after a blocking read or sleep is one that asks the clock unless the script
# had been computing just before.
my $quick = 0;
sub recount {
    my ($now) = @_;
    my $gap = defined $last_clock ? $now - $last_clock : 0;
    $last_clock = $now;
    unless ($check_every) {
        if ($gap > 2 * CLOCK_EVERY) {
            ($count_every, $quick) = (1, 0);
        } elsif (++$quick >= 3) {
            my $next = $gap > 0 ? $count_every * CLOCK_EVERY / $gap : $count_every * 4;
            $next = $count_every * 4 if $next > $count_every * 4;
            $next = 1 if $next < 1;
            $next = 10_000_000 if $next > 10_000_000;
            $count_every = int($next);
        }
    }
    $countdown = $count_every;
}

# True when a look at the files is due now (always with the stress switch).
sub look_due {
    my $now = wall();
    recount($now);
    return 1 if $check_every;
    return 0 if defined $last_look && $now - $last_look < LOOK_EVERY;
    $last_look = $now;
    return 1;
}

# --- the script's state -------------------------------------------------------------------
sub save {
    return if $saving++;
    @saved = ($! + 0, $?, $@);
}

sub restore {
    return unless $saving;
    $saving = 0;
    ($!, $?, $@) = @saved;
    @saved = ();
}

# Flushes the script's standard output and error into their files. Setting $| to 1 flushes a
# handle's buffer; each handle's own $| and the script's selected handle are put back. A
# closed handle has nothing to flush, and a tied one is not called: its real buffer is.
sub flush_output {
    my $old = select(STDOUT);
    for my $handle (\*STDOUT, \*STDERR) {
        select($handle);
        my $autoflush = $|;
        $| = 1;
        $| = $autoflush;
    }
    select($old);
}

# How many subroutine calls deep the step call stands (eval blocks do not count, so that
# stepping over goes into them).
sub depth {
    my ($i, $d, $found) = (0, 0, 0);
    while (my @frame = caller($i++)) {
        if (!$found) {
            $found = 1 if $frame[3] eq 'QM2DB::__ANON__';
            next;
        }
        $d++ unless $frame[3] eq '(eval)';
    }
    return $d;
}

# --- files ------------------------------------------------------------------------------
sub read_file {
    my ($path) = @_;
    sysopen(my $fh, $path, Fcntl::O_RDONLY()) or return undef;
    my ($text, $got) = ('', 0);
    while (($got = sysread($fh, $text, 65536, length $text))) {}
    close $fh;
    return $text;
}

# Whole, under a temporary name, then renamed: the IDE never reads half a file. The user's
# alone (0600), as every file of the debug folder.
sub write_file {
    my ($path, $text) = @_;
    my $temp = $path;
    $temp =~ s{([^/]*)\z}{.$1.tmp};
    sysopen(my $fh, $temp, Fcntl::O_WRONLY() | Fcntl::O_CREAT() | Fcntl::O_TRUNC(), 0600)
        or return 0;
    my $ok = 1;
    for (my $at = 0; $at < length $text;) {
        my $n = syswrite($fh, $text, length($text) - $at, $at);
        unless ($n) { $ok = 0; last }
        $at += $n;
    }
    close $fh;
    return $ok && rename($temp, $path);
}

# The control file, opened and locked; undef when it is gone.
sub lock_control {
    sysopen(my $fh, $CONTROL, Fcntl::O_RDWR()) or return undef;
    $control_opens++;
    flock($fh, Fcntl::LOCK_EX());
    return $fh;
}

sub read_code {
    my ($fh) = @_;
    my $text = '';
    sysread($fh, $text, 64);
    return $text;
}

# Writes CODE over the control file while LOCKED (the locked handle) is held. The module's
# codes replace the whole file, so no tail of an older code is left behind.
sub put_code {
    my ($locked, $code) = @_;
    sysopen(my $fh, $CONTROL, Fcntl::O_WRONLY()) or return;
    $control_opens++;
    syswrite($fh, $code);
    truncate($fh, length $code);
    close $fh;
    $seen = $code;
}

# The IDE's command in a control text: what an in-place write leaves behind ("31" is "3"
# over "-1") reads by its first characters.
sub command {
    my ($text) = @_;
    return 'reset'  if $text =~ /^-1/;
    return 'eval'   if $text =~ /^2/;
    return 'cursor' if $text =~ /^3 >\d+-\d+/;
    return 'run'    if $text =~ /^3/;
    return 'into'   if $text =~ /^[45]/;
    return 'over'   if $text =~ /^[67]/;
    return '';    # "S", the module's own codes, anything else
}

sub rebuild_hits {
    %hit = map { ($_ => 1) } keys %breaks;
    $hit{$target} = 1 if defined $target;
}

# The breakpoint file: entries "T-L " joined by ";,;", a condition after " >".
sub read_breaks {
    my $text = read_file($BREAKS);
    $text = '' unless defined $text;
    return if defined $breaks_text && $text eq $breaks_text;
    $breaks_text = $text;
    %breaks = ();
    for my $entry (split /;,;/, $text) {
        next unless $entry =~ /^\s*(\d+)-(\d+)[ \t]*(?:>(.*))?\z/s;
        my ($key, $cond) = (($1 + 0) . '-' . ($2 + 0), defined $3 ? $3 : '');
        $cond =~ s/^\s+|\s+\z//g;
        $breaks{$key} = $cond;
    }
    rebuild_hits();
}

# --- taking the IDE's commands ------------------------------------------------------------
# Applies a run or step command; DEPTH is where the script stands (for step over).
sub take {
    my ($command, $text, $depth) = @_;
    $target = undef;
    if ($command eq 'cursor') {
        $text =~ /^3 >(\d+)-(\d+)/;
        $target = ($1 + 0) . '-' . ($2 + 0);
        $mode = 'run';
    } elsif ($command eq 'run') {
        $mode = 'run';
    } elsif ($command eq 'into') {
        $mode = 'into';
    } else {
        $mode = 'over';
        # "6" starts a run stepping over: the first statement is the place to stop.
        $over_depth = $text =~ /^6/ ? 1e9 : $depth;
    }
    rebuild_hits();
}

# Says "0": output may have grown (flushed first, so it is in the file).
sub say_output {
    my ($locked) = @_;
    flush_output();
    put_code($locked, '0');
}

sub quit {
    $silent = 1;
    $mode = 'free';
    install();
    restore();
    CORE::exit(0);
}

# --- the periodic look --------------------------------------------------------------------
# Returns 'eval' when an evaluation request waits to be answered at this step call.
sub check {
    my ($depth, $at_line) = @_;
    $checks++;
    flush_output();
    my $fh = lock_control();
    unless ($fh) {    # no control file: nobody listens
        $silent = 1;
        $mode = 'free';
        return '';
    }
    my $text = read_code($fh);
    my $answer = '';
    my $first = $mode eq 'start';
    if ($text ne $seen) {
        my $command = command($text);
        if ($command eq 'reset') {
            close $fh;
            quit();
        } elsif ($command eq 'eval') {
            if ($at_line) {    # only a step call can evaluate in the script's scope
                $seen = $text;
                $answer = 'eval';
            }
            $mode = 'run' if $first;
        } elsif ($command ne '') {
            $seen = $text;
            take($command, $text, $depth);
            say_output($fh);
        } elsif ($first) {    # a control file left from elsewhere: run, and say so
            $mode = 'run';
            say_output($fh);
        }
    } elsif ($first) {
        $mode = 'run';
        say_output($fh);
    } elsif ($check_every && $mode eq 'run') {
        say_output($fh);    # the stress switch: a "0" at every look
    }
    close $fh;
    read_breaks();
    hook_first();
    note_unserved();
    return $answer;
}

# --- stopping and waiting -----------------------------------------------------------------
# Stops at the step call HERE: writes the position file and (with ANNOUNCE) "1", then waits
# for the IDE. Returns what the step sub returns.
sub stop_here {
    my ($announce, $depth) = @_;
    $stopped_at = $here;
    $over_depth = $depth;
    if (defined $target) {
        $target = undef;
        rebuild_hits();
    }
    write_file($POSITION, ">hgqm_lno=$here\r\n");
    return wait_for_ide($announce);
}

sub wait_for_ide {
    my ($announce) = @_;
    my $pause = 0.00002;
    while (1) {
        my $fh = lock_control();
        unless ($fh) {    # the IDE is gone: run on without it
            $silent = 1;
            $mode = 'free';
            return resume();
        }
        my $text = read_code($fh);
        if ($text ne $seen) {
            $seen = $text;
            my $command = command($text);
            if ($command eq 'reset') {
                close $fh;
                quit();
            }
            if ($command eq 'eval') {
                close $fh;
                return start_eval();
            }
            if ($command ne '') {
                take($command, $text, $over_depth);
                # A command written while the script still ran: this stop stands.
                unless ($announce) {
                    say_output($fh);
                    close $fh;
                    return resume();
                }
            }
            $pause = 0.00002;
        }
        if ($announce) {
            flush_output();    # what the script printed shows while it waits
            put_code($fh, '1');
            $announce = 0;
        }
        close $fh;
        select(undef, undef, undef, $pause);
        $pause *= 1.25;
        my $longest = $seen =~ /^S/ ? 0.25 : 0.02;    # "S": the IDE is in the background
        $pause = $longest if $pause > $longest;
    }
}

sub resume {
    $::hgqm_lno = $stopped_at if defined $stopped_at;
    $stopped_at = undef;
    read_breaks();
    $countdown = 1;
    restore();
    install();
    return 0;
}

# --- evaluating in the script's scope ------------------------------------------------------
# The copy evaluates $::qmeval at the step call and prints the value to $::QMEVAL_H88; the
# text given here runs the request itself in a nested eval, so that no request, however
# broken, makes the copy print an undefined value or die.
sub begin_copy_eval {
    my ($phase_name, $request, $call) = @_;
    $phase = $phase_name;
    $qmreq = $request;
    ($value, $error, $capture, $cond_true) = ('', '', '', 0);
    close(QMEVAL88);
    open(QMEVAL88, '>', \$capture);
    $::QMEVAL_H88 = \*QMEVAL88;
    @output_vars = ($,, $\);
    ($,, $\) = (undef, undef);
    # local $. keeps the script's last-read handle, should the request read a file.
    $::qmeval = 'no strict; no warnings; local $.; local $SIG{__DIE__}; '
              . 'local $SIG{__WARN__} = sub {}; ' . $call;
    # Step calls inside what is evaluated (a sub of the script) run freely.
    *qmstep88 = $free;
    $installed = $free;
    return 1;
}

sub end_copy_eval {
    close(QMEVAL88);
    ($,, $\) = @output_vars;
    $::qmeval = '';
    $phase = '';
}

sub start_eval {
    my $request = read_file($REQUEST);
    $request = '' unless defined $request;
    my $end = index($request, "\x1A");
    $request = substr($request, 0, $end) if $end >= 0;
    return begin_copy_eval('eval', $request, 'QM2DB::qmres([eval $QM2DB::qmreq], $@)');
}

sub start_cond {
    my ($cond) = @_;
    $stopped_at = $here;
    return begin_copy_eval('cond', $cond, 'QM2DB::qmcond(scalar eval $QM2DB::qmreq)');
}

# Called by the evaluated text with the request's values and error.
sub qmres {
    my ($values, $err) = @_;
    $value = eval { join '', map { defined $_ ? $_ : '' } @$values };
    $value = '' unless defined $value;
    $error = defined $err ? "$err" : '';
    *qmstep88 = $watch;
    $installed = $watch;
    return '';
}

sub qmcond {
    my $true = $_[0];
    $cond_true = eval { $true ? 1 : 0 } || 0;    # an erroring condition is false
    *qmstep88 = $watch;
    $installed = $watch;
    return '';
}

sub bytes_of {
    my ($text) = @_;
    if (utf8::is_utf8($text)) {
        utf8::encode($text) unless utf8::downgrade($text, 1);
    }
    return $text;
}

# The answer: what the request printed to the handle (a dump), else its value; an error
# says why, so that no request is answered with nothing.
sub finish_eval {
    end_copy_eval();
    $here = $::hgqm_lno = $stopped_at;
    my $answer = $capture ne '' ? $capture : $value;
    write_file($RESULT, bytes_of($answer) . bytes_of($error));
    return wait_for_ide(1);
}

sub finish_cond {
    end_copy_eval();
    $here = $::hgqm_lno = $stopped_at;
    return stop_here(1, depth_now()) if $cond_true;
    $stopped_at = undef;
    restore();
    install();
    return 0;
}

# --- the slow path of every step call -----------------------------------------------------
my $depth_cache;
sub depth_now { return defined $depth_cache ? $depth_cache : ($depth_cache = depth()) }

sub slow {
    if ($$ != $owner) {    # a forked child: never a word to the IDE
        $silent = 1;
        $mode = 'free';
        install();
        return 0;
    }
    return 0 if $silent;
    $depth_cache = undef;
    return finish_eval() if $phase eq 'eval';
    return finish_cond() if $phase eq 'cond';
    $here = $::hgqm_lno;
    my $at_line = index($here, '-') > 0;    # the prologue's call stands at no line
    # Stepping over a long sub, every call comes here: it counts down too.
    $due = 1 if $installed == $watch && --$countdown <= 0;
    my $look = $mode eq 'start';
    if ($look) {
        $last_look = $last_clock = wall();
        $countdown = $count_every;
    } elsif ($due) {
        $due = 0;
        $look = look_due();
        install() unless $look;
    }
    if ($look) {
        save();
        $started = wall() if $stats_file && !defined $started;
        my $answer = check(depth_now(), $at_line);
        if ($answer eq 'eval') {    # asked while the script ran: it waits here now
            $stopped_at = $here;
            $over_depth = depth_now();
            write_file($POSITION, ">hgqm_lno=$here\r\n");
            return start_eval();
        }
        restore();
        install();
        return 0 if $silent;
    }
    return 0 unless $at_line;
    my $stop = $mode eq 'into' || ($mode eq 'over' && depth_now() <= $over_depth);
    unless ($stop) {
        return 0 unless $hit{$here};
        my $cond = $breaks{$here};
        $stop = !defined $cond || $cond eq '' || (defined $target && $here eq $target);
        unless ($stop) {
            save();
            return start_cond($cond);
        }
    }
    save();
    return stop_here(1, depth_now());
}

# --- mail handles -------------------------------------------------------------------------
# The run copies call o_0 where the script opened its mail handle. A pipe to a program (the
# mail program) is not started: the handle prints to standard output, where the copies'
# rewritten prints put the mail text anyway. Any other open is done as written.
sub o_0 (*@) {
    my $handle = shift;
    my $glob;
    if (ref $handle) {
        $glob = $handle;
    } elsif (ref \$handle eq 'GLOB') {
        $glob = \$handle;
    } else {
        my $name = $handle;
        $name = caller() . '::' . $name
            unless $name =~ /::|'/ || $name =~ /^(?:STDIN|STDOUT|STDERR|ARGV|ARGVOUT)\z/;
        no strict 'refs';
        $glob = \*{$name};
    }
    my @args = @_;
    my $pipe = @args == 1 ? $args[0] =~ /^\s*\||\|\s*\z/ : @args > 1 && $args[0] =~ /^\s*(?:\|-|-\|)\s*\z/;
    if ($pipe) {
        untie *$glob if tied *$glob;
        tie *$glob, 'QM2DB::Mail';
        return 1;
    }
    untie *$glob if tied *$glob;
    return CORE::open($glob, $args[0]) if @args == 1;
    return CORE::open($glob, $args[0], $args[1]) if @args == 2;
    return CORE::open($glob, $args[0], $args[1], @args[2 .. $#args]) if @args > 2;
    return 0;
}

package QM2DB::Mail;
sub TIEHANDLE { my $self; return bless \$self, shift }
sub PRINT { shift; return print STDOUT @_ }
sub PRINTF { shift; my $format = shift; return printf STDOUT $format, @_ }
sub WRITE {
    my (undef, $buf, $len, $offset) = @_;
    $offset = 0 unless defined $offset;
    $len = length($buf) - $offset unless defined $len;
    print STDOUT substr($buf, $offset, $len);
    return $len;
}
sub READLINE { return wantarray ? () : undef }
sub GETC { return undef }
sub READ { return 0 }
sub EOF { return 1 }
sub CLOSE { return 1 }
sub BINMODE { return 1 }
sub FILENO { return undef }
sub UNTIE { }
sub DESTROY { }

package QM2DB;

# --- open tabs serve the files perl loads --------------------------------------------------
# The IDE lists the run's open tabs in qmtabs.qmt: the script's folder, then for each tab
# with a file its path and its run copy (fields ended by NUL). A hook first in @INC finds a
# required file as perl would (the @INC entries in order, then the script's folder, where
# the IDE looks for a module beside the script) and, when that file is a tab's, loads the
# tab's copy instead, whatever packages it holds. Files are compared by device and inode.
# A tab's file that perl loaded past the hook (an absolute path, an @INC entry put before
# the hook by hand) is named on standard error once, since its tab does not apply.
my (%tab_copy, %tab_path, %served, %reported);
my $script_dir = '';
my $inc_seen = -1;
my $tab_hook;

sub file_key {
    my @s = stat $_[0];
    return @s ? "$s[0]:$s[1]" : undef;
}

# A tab whose file is not on the disk (yet) is known by its path as written.
sub path_key {
    my ($path) = @_;
    $path =~ s{/+}{/}g;
    1 while $path =~ s{/\./}{/};
    return "path:$path";
}

sub read_tabs {
    my $text = read_file($TABS);
    return unless defined $text && length $text;
    my @fields = split /\0/, $text, -1;
    pop @fields if @fields && $fields[-1] eq '';
    $script_dir = shift @fields;
    $script_dir = '' unless defined $script_dir;
    while (@fields >= 2) {
        my ($path, $copy) = splice(@fields, 0, 2);
        my $key = file_key($path);
        $key = path_key($path) unless defined $key;
        $tab_copy{$key} = $copy;
        $tab_path{$key} = $path;
    }
}

# Where perl would find NAME: the first @INC folder that holds it, else the script's folder.
sub tab_serving {
    my ($name) = @_;
    return undef if $name =~ m{^\.{0,2}/};    # perl does not search @INC for these
    for my $dir (@INC) {
        next if ref $dir || !defined $dir;
        my $key = found_key("$dir/$name");
        return $key if defined $key;
    }
    return $script_dir eq '' ? undef : found_key("$script_dir/$name");
}

sub found_key {
    my ($path) = @_;
    return file_key($path) if -f $path;
    my $key = path_key($path);
    return exists $tab_copy{$key} ? $key : undef;
}

sub note_unserved {
    return unless %tab_copy;
    my $count = scalar(keys %INC);
    return if $count == $inc_seen;
    $inc_seen = $count;
    for my $name (sort keys %INC) {
        next if $served{$name} || $reported{$name};
        my $path = $INC{$name};
        next if !defined $path || ref $path;
        my $key = file_key($path);
        next unless defined $key && exists $tab_copy{$key};
        $reported{$name} = 1;
        flush_output();
        syswrite(STDERR, "Quillmate: perl loaded $path from the disk, not from its open tab:"
                       . " the tab's breakpoints and unsaved changes do not apply to it.\n");
    }
}

sub hook_first {
    return if !$tab_hook || (ref $INC[0] && $INC[0] == $tab_hook);
    @INC = ($tab_hook, grep { !(ref $_ && $_ == $tab_hook) } @INC);
}

read_tabs();
if (%tab_copy) {
    $tab_hook = sub {
        my (undef, $name) = @_;
        my @keep = ($! + 0, $@);
        note_unserved();
        my $key = tab_serving($name);
        my $fh;
        if (defined $key && exists $tab_copy{$key} && open($fh, '<', $tab_copy{$key})) {
            $INC{$name} = $tab_path{$key};
            $served{$name} = 1;
        } else {
            $fh = undef;
        }
        ($!, $@) = @keep;
        return $fh ? $fh : ();
    };
    unshift @INC, $tab_hook;
    # `use lib` puts its folders first: the hook goes before them again.
    require lib;
    no warnings 'redefine';
    my $import = \&lib::import;
    *lib::import = sub {
        my @result = $import->(@_);
        hook_first();
        return wantarray ? @result : $result[0];
    };
}

# --- the end of the run ---------------------------------------------------------------------
# "999" when the script ends: after its own END blocks (this one was compiled first, so it
# runs last), through die, exit or a compile error alike. Under perl -c no END block runs:
# the guard object's destructor then says it at global destruction, after "syntax OK".
sub finish_run {
    return if $finished++;
    return if $$ != $owner;
    my @keep = ($! + 0, $?, $@);
    note_unserved();
    unless ($silent) {
        flush_output();
        if (my $fh = lock_control()) {
            put_code($fh, '999') unless read_code($fh) =~ /^-1/;
            close $fh;
        }
    }
    if ($stats_file && sysopen(my $fh, $stats_file,
                               Fcntl::O_WRONLY() | Fcntl::O_CREAT() | Fcntl::O_APPEND(), 0600)) {
        my $seconds = defined $started ? wall() - $started : 0;
        syswrite($fh, "control_opens=$control_opens checks=$checks seconds=$seconds\n");
        close $fh;
    }
    $silent = 1;
    $mode = 'free';
    install();
    ($!, $?, $@) = @keep;
}

END { finish_run() }

our $QMGUARD = bless [], 'QM2DB::Guard';
sub QM2DB::Guard::DESTROY { finish_run() }

1;
