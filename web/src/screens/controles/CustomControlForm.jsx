import { claseCampo } from '../common/FormFields.jsx';

const campos = [
  ['name', 'Nombre'],
  ['description', 'Descripción'],
  ['type', 'Tipo'],
  ['threat_type', 'Tipo de amenaza'],
];

// Nothing is required: empty texts go to the back end as they are.
export default function CustomControlForm({ valores, setValores, onSubmit, onCancel }) {
  function enviar(e) {
    e.preventDefault();
    onSubmit();
  }
  return (
    <form onSubmit={enviar} className="mt-3 space-y-2 rounded-lg bg-[#1F2937] p-4">
      {campos.map(([clave, placeholder]) => (
        <input
          key={clave}
          type="text"
          placeholder={placeholder}
          value={valores[clave]}
          onChange={(e) => setValores((v) => ({ ...v, [clave]: e.target.value }))}
          className={claseCampo}
        />
      ))}
      <div className="flex gap-2">
        <button type="submit" className="rounded bg-blue-500 px-4 py-2 text-white hover:bg-blue-600">
          Guardar
        </button>
        <button type="button" onClick={onCancel} className="rounded bg-red-500 px-4 py-2 text-white hover:bg-red-600">
          Cancelar
        </button>
      </div>
    </form>
  );
}
