// The browser-test host: POST /invoke with {"cmd", "args"} or {"cmd", "bytes"}; the answer is
// {"ok": reply} or {"err": text}.
const transport = {
  encode: (command, payload) => JSON.stringify(Object.assign({ cmd: command }, payload)),
  post: (body) =>
    fetch('/invoke', { method: 'POST', headers: { 'Content-Type': 'application/json' }, body })
      .then((response) => response.json())
      .then(
        (answer) => {
          if (answer && Object.prototype.hasOwnProperty.call(answer, 'ok')) return answer.ok;
          throw typeof (answer && answer.err) === 'string' ? answer.err : String(answer);
        },
        (error) => {
          throw String(error && error.message ? error.message : error);
        },
      ),
};
