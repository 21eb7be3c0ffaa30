#!/usr/bin/perl
# Title case for the clipboard filter. Run as "perl -i TitleCase.pl FILE": it rewrites FILE in
# place. Each line's words get a capital first letter and lower-case rest; the small words of
# English titles stay lower case unless they begin the line; a word with a capital after its
# first letter (an acronym, a brand name) is left as it is.
use strict;
use warnings;

my %small = map { $_ => 1 } qw(a an and as at but by en for if in nor of on or per the to v vs via);

while (my $line = <>) {
  my $first = 1;
  $line =~ s{([A-Za-z][A-Za-z0-9']*)}{
    my $word = $1;
    my $out;
    if ($word =~ /^.[^A-Z]*[A-Z]/) { $out = $word; }
    elsif (!$first && $small{lc $word}) { $out = lc $word; }
    else { $out = ucfirst(lc $word); }
    $first = 0;
    $out;
  }ge;
  print $line;
}
